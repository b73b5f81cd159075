// Whole files: reading one with a cap (absent apart from unreadable), replacing one atomically
// (the old file kept whenever the disk refuses).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testkit::TempDir;
using pf::files::Read;

std::vector<uint8_t> bytes_of(size_t n, uint8_t seed) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

void write_file(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Files, ReadWholeTellsAbsentFromUnreadableAndKeepsToTheCap) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // returns the path to read
    size_t cap;
    Read result;
    std::string why;
    size_t size;  // bytes read when ok
  };
  constexpr size_t kCap = 100000;  // above one read's chunk, so the loop goes round
  auto file_of = [](size_t n) {
    return [n](const fs::path& d) {
      write_file(d / "f", bytes_of(n, 3));
      return d / "f";
    };
  };
  const Case cases[] = {
      {"no file", [](const fs::path& d) { return d / "f"; }, kCap, Read::absent, "", 0},
      {"no folder", [](const fs::path& d) { return d / "gone" / "f"; }, kCap, Read::absent, "", 0},
      {"empty", file_of(0), kCap, Read::ok, "", 0},
      {"exactly the cap", file_of(kCap), kCap, Read::ok, "", kCap},
      {"one byte over", file_of(kCap + 1), kCap, Read::unreadable, "file too large", 0},
      {"far over", file_of(3 * kCap), kCap, Read::unreadable, "file too large", 0},
      {"a folder", [](const fs::path& d) { return d; }, kCap, Read::unreadable, "read error", 0},
      {"below a file",
       [&](const fs::path& d) { return file_of(1)(d) / "f"; }, kCap, Read::unreadable, std::strerror(ENOTDIR), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path p = c.make(dir.path);
    std::vector<uint8_t> out = {9, 9};  // whatever was there goes
    std::string why;
    EXPECT_EQ(pf::files::read_whole(p.string(), c.cap, out, why), c.result);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(out.size(), c.size);
    if (c.result == Read::ok) {
      EXPECT_EQ(out, bytes_of(c.size, 3));
    }
  }
}

TEST(Files, ReplacePutsTheNewBytesInPlaceAndLeavesNoTemporaryFile) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> before;  // given the file's path
    size_t size;
  };
  const Case cases[] = {
      {"no file yet", [](const fs::path&) {}, 5000},
      {"over a longer file", [](const fs::path& p) { write_file(p, bytes_of(9000, 1)); }, 5000},
      {"over a stale temporary file, longer than the new bytes",
       [](const fs::path& p) { write_file(p.string() + ".tmp", bytes_of(9000, 1)); }, 5000},
      {"nothing to write", [](const fs::path& p) { write_file(p, bytes_of(10, 1)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path p = dir.path / "Ghost";
    c.before(p);
    std::string why;
    ASSERT_TRUE(pf::files::replace(p.string(), bytes_of(c.size, 5), why)) << why;
    EXPECT_EQ(read_file(p), bytes_of(c.size, 5));
    EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
  }
}

// A link at the file's name is replaced by the new file; what it pointed at is left alone.
TEST(Files, ReplaceTakesTheNameNotTheTargetOfALink) {
  TempDir dir;
  fs::path target = dir.path / "elsewhere", p = dir.path / "Ghost";
  write_file(target, bytes_of(8, 1));
  fs::create_symlink(target, p);
  std::string why;
  ASSERT_TRUE(pf::files::replace(p.string(), bytes_of(4, 2), why)) << why;
  EXPECT_FALSE(fs::is_symlink(p));
  EXPECT_EQ(read_file(p), bytes_of(4, 2));
  EXPECT_EQ(read_file(target), bytes_of(8, 1));
}

TEST(Files, RefusedReplaceLeavesWhatWasThereAndSaysWhy) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> block;  // given the file's path
    std::string why;
    bool temp_left;  // what blocked the temporary name stays; nothing this call wrote does
  };
  const Case cases[] = {
      {"a folder holds the temporary name", [](const fs::path& p) { fs::create_directory(p.string() + ".tmp"); },
       std::strerror(EISDIR), true},
      {"a folder holds the file's name", [](const fs::path& p) {
         fs::remove(p);
         fs::create_directories(p / "inside");
       },
       std::strerror(EISDIR), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path p = dir.path / "Ghost";
    write_file(p, bytes_of(64, 1));
    c.block(p);
    std::vector<uint8_t> before = fs::is_regular_file(p) ? read_file(p) : std::vector<uint8_t>{};
    std::string why;
    EXPECT_FALSE(pf::files::replace(p.string(), bytes_of(32, 2), why));
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(fs::is_regular_file(p) ? read_file(p) == before : fs::is_directory(p / "inside"));
    EXPECT_EQ(fs::exists(p.string() + ".tmp"), c.temp_left);
  }
  TempDir dir;
  std::string why;
  EXPECT_FALSE(pf::files::replace((dir.path / "gone" / "Ghost").string(), bytes_of(4, 2), why));
  EXPECT_EQ(why, std::strerror(ENOENT)) << "a missing folder is not made";
}

}  // namespace
