// Whole files: reading one with a cap (absent apart from unreadable), replacing one atomically
// and durably (synced before the rename, the folder after it; the old file kept whenever the
// disk refuses, a link at the temporary name never followed, a read-only file kept).
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Where the data folder is a copy (the browser's IndexedDB), each file put in place is copied
// back: `replace` tells the hook once it has succeeded, and not when it refuses.
TEST(Files, ReplaceTellsWhatCopiesTheFolderBackOnlyWhenItReplaced) {
  static int told = 0;
  told = 0;
  pf::files::on_changed([] { ++told; });
  TempDir dir;
  std::string why;
  EXPECT_TRUE(pf::files::replace((dir.path / "Ghost").string(), bytes_of(10, 1), why)) << why;
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(pf::files::replace((dir.path / "no folder" / "Ghost").string(), bytes_of(10, 1), why));
  EXPECT_EQ(told, 1);
  pf::files::on_changed(nullptr);
  pf::files::changed();
  EXPECT_EQ(told, 1) << "none set: nothing to tell";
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
       "Ghost.tmp is not a regular file, left as it is", true},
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

// Links planted at the temporary name: nothing is written through them, they stay, and the
// old file is kept. A dangling one matters most: opening it to write would create its target.
TEST(Files, ReplaceNeverWritesThroughALinkAtTheTemporaryName) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& folder)> target;  // made here, pointed at
  };
  const Case cases[] = {
      {"a link to a file", [](const fs::path& d) {
         write_file(d / "victim", bytes_of(16, 9));
         return d / "victim";
       }},
      {"a dangling link", [](const fs::path& d) { return d / "would-be-created"; }},
      {"a link to a folder", [](const fs::path& d) {
         fs::create_directory(d / "folder");
         return d / "folder";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path p = dir.path / "Ghost", tmp = dir.path / "Ghost.tmp";
    write_file(p, bytes_of(64, 1));
    const fs::path target = c.target(dir.path);
    const bool was_file = fs::is_regular_file(target);
    fs::create_symlink(target, tmp);
    std::string why;
    EXPECT_FALSE(pf::files::replace(p.string(), bytes_of(32, 2), why));
    EXPECT_EQ(why, "Ghost.tmp is not a regular file, left as it is");
    EXPECT_EQ(read_file(p), bytes_of(64, 1));
    EXPECT_TRUE(fs::is_symlink(tmp));
    EXPECT_EQ(fs::read_symlink(tmp), target);
    if (was_file) {
      EXPECT_EQ(read_file(target), bytes_of(16, 9));
    } else {
      EXPECT_EQ(fs::exists(target), fs::is_directory(target)) << "no file made at the link's target";
      if (fs::is_directory(target)) {
        EXPECT_TRUE(fs::is_empty(target));
      }
    }
  }
}

// A file its owner may not write is kept as it is: the rename would otherwise replace it, as
// the folder allows. Read-only by the mode, so it holds for any user, the superuser too.
TEST(Files, ReplaceKeepsAReadOnlyFile) {
  TempDir dir;
  fs::path p = dir.path / "Ghost";
  write_file(p, bytes_of(64, 1));
  ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
  std::string why;
  EXPECT_FALSE(pf::files::replace(p.string(), bytes_of(32, 2), why));
  EXPECT_EQ(why, "Ghost is read-only, kept as it is");
  EXPECT_EQ(read_file(p), bytes_of(64, 1));
  EXPECT_FALSE(fs::exists(p.string() + ".tmp"));
  ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
  EXPECT_TRUE(pf::files::replace(p.string(), bytes_of(32, 2), why)) << why << ": writable again, replaced";
}

// Records the calls of a replace and refuses the `fail_at`-th (from 1; 0: none) with ENOSPC.
struct Calls : pf::files::Watcher {
  std::vector<std::string> seen;
  size_t fail_at = 0;
  std::string folder;
  Calls() { pf::files::watch(this); }
  ~Calls() override { pf::files::watch(nullptr); }
  int note(std::string call) {
    seen.push_back(std::move(call));
    return seen.size() == fail_at ? ENOSPC : 0;
  }
  std::string local(const std::string& path) const {
    return path == folder ? "folder" : fs::path(path).filename().string();
  }
  int on_remove(const std::string& path) override { return note("remove " + local(path)); }
  int on_create(const std::string& path) override { return note("create " + local(path)); }
  int on_write(const std::string& path, int64_t offset, std::span<const uint8_t> bytes) override {
    return note("write " + local(path) + " " + std::to_string(offset) + "+" + std::to_string(bytes.size()));
  }
  int on_sync(const std::string& path, bool*) override { return note("sync " + local(path)); }
  int on_rename(const std::string& from, const std::string& to) override {
    return note("rename " + local(from) + " " + local(to));
  }
};

// The order that makes it last: the data synced before the rename, the folder after it. Each
// call refused in turn: before the rename the old file stays and no temporary file is left;
// a refused folder sync is reported, with the new bytes already in place.
TEST(Files, ReplaceSyncsBeforeAndAfterTheRenameAndAnyRefusalIsReported) {
  const std::vector<std::string> order = {"remove Ghost.tmp", "create Ghost.tmp", "write Ghost.tmp 0+300",
                                          "sync Ghost.tmp",   "rename Ghost.tmp Ghost", "sync folder"};
  for (size_t fail_at = 0; fail_at <= order.size(); ++fail_at) {
    SCOPED_TRACE(fail_at == 0 ? std::string("nothing refused") : "refused: " + order[fail_at - 1]);
    TempDir dir;
    fs::path p = dir.path / "Ghost";
    write_file(p, bytes_of(64, 1));
    write_file(p.string() + ".tmp", bytes_of(7, 1));  // a killed save's leftover
    Calls calls;
    calls.folder = dir.path.string();
    calls.fail_at = fail_at;
    std::string why;
    const bool ok = pf::files::replace(p.string(), bytes_of(300, 2), why);
    EXPECT_EQ(calls.seen, std::vector<std::string>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(
                                                                     fail_at == 0 ? order.size() : fail_at)));
    EXPECT_EQ(ok, fail_at == 0) << why;
    const bool renamed = fail_at == 0 || fail_at == order.size();
    EXPECT_EQ(read_file(p), renamed ? bytes_of(300, 2) : bytes_of(64, 1));
    if (fail_at != 0) {
      const std::string expected = renamed ? "replaced, but the folder was not synced: " : "";
      EXPECT_EQ(why, expected + std::strerror(ENOSPC));
    }
    EXPECT_EQ(fs::exists(p.string() + ".tmp"), fail_at == 1) << "only a leftover that could not be removed stays";
  }
}

}  // namespace
