// `brindle` is headless: it links no window library, and `brindle play` becomes the window
// program built beside it, found through the kernel's name for `brindle` itself.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The shared libraries an ELF file asks for by name (its DT_NEEDED entries).
std::vector<std::string> needed_libraries(const fs::path& file) {
  // Looks through the section headers for the dynamic section, whose sh_link names the string
  // table that holds the library names. A file that cannot be read, or is not 64-bit ELF, gives an
  // empty list, so a caller has to check that the list holds something before trusting what is
  // absent from it.
  std::ifstream in(file, std::ios::binary);
  auto read = [&](uint64_t at, auto& into) {
    // A failed read leaves the stream's fail bit set, and seekg would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&into), sizeof into));
  };
  std::vector<std::string> out;
  Elf64_Ehdr eh;
  if (!read(0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return out;
  // Steps by the entry size the file itself states, not by the size of the struct.
  auto section = [&](uint64_t i, Elf64_Shdr& sh) { return read(eh.e_shoff + i * eh.e_shentsize, sh); };
  for (uint64_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr dyn, strtab;
    if (!section(i, dyn) || dyn.sh_type != SHT_DYNAMIC || !section(dyn.sh_link, strtab)) continue;
    // An entry has to fit into the section as a whole. DT_NULL ends the list earlier if the
    // section has room left after it.
    for (uint64_t at = dyn.sh_offset; at + sizeof(Elf64_Dyn) <= dyn.sh_offset + dyn.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn d;
      if (!read(at, d) || d.d_tag == DT_NULL) break;
      if (d.d_tag != DT_NEEDED) continue;
      std::string name;
      in.clear();
      // d_val is an offset into the string table: with the table at 0x400 and a value of 0x1b, the
      // name starts at 0x41b and runs to the next zero byte.
      in.seekg(static_cast<std::streamoff>(strtab.sh_offset + d.d_un.d_val));
      std::getline(in, name, '\0');
      out.push_back(name);
    }
  }
  return out;
}

bool is_window_library(const std::string& lib) {
  // Prefixes are compared so that version endings do not matter: "libSDL2-2.0.so.0" matches
  // "libSDL".
  for (const char* prefix : {"libSDL", "libGL", "libOpenGL", "libEGL", "libX11", "libwayland", "libstb", "libasound",
                             "libpulse"})
    if (lib.starts_with(prefix)) return true;
  return false;
}

struct Outcome {
  // Stays -1 when the program did not exit normally, a value no real exit status can equal.
  int status = -1;
  std::string out, err;
};

// The shell takes everything between single quotes literally except the quote itself, which has to
// close the text, stand escaped and open it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class HeadlessExe : public testing::Test {
 protected:
  // args goes into the command unquoted so that the shell splits it into words; a caller with a
  // path in it must use quoted(). Input comes from /dev/null, so the program cannot wait for a
  // keyboard. Each run overwrites the same two files, which is why their contents are copied into
  // the Outcome.
  Outcome run(const fs::path& exe, const std::string& args) {
    fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    std::string cmd = quoted(exe.string()) + " " + args + " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string());
    int rc = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    auto slurp = [](const fs::path& p) {
      std::ifstream f(p);
      return std::string((std::istreambuf_iterator<char>(f)), {});
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  // Must be declared before dir_, which refers to its path: members are initialised in this order.
  testkit::TempDir tmp_{"brindle-exe"};
  const fs::path& dir_ = tmp_.path;
};

TEST_F(HeadlessExe, LinksNoWindowLibrary) {
  std::vector<std::string> libs = needed_libraries(BRINDLE_EXE);
  // The reader works: the store's library is always there.
  ASSERT_TRUE(std::any_of(libs.begin(), libs.end(), [](auto& l) { return l.starts_with("libsqlite3"); }));
  for (const std::string& lib : libs) EXPECT_FALSE(is_window_library(lib)) << lib;
#ifdef BRINDLE_WINDOW_EXE
  std::vector<std::string> window = needed_libraries(BRINDLE_WINDOW_EXE);
  EXPECT_TRUE(std::any_of(window.begin(), window.end(), is_window_library));
#endif
}

// libcurl, and the TLS it brings, is opened by the first download, not by every start.
TEST_F(HeadlessExe, LinksNoNetworkLibrary) {
  std::vector<fs::path> programs = {BRINDLE_EXE};
#ifdef BRINDLE_WINDOW_EXE
  programs.push_back(BRINDLE_WINDOW_EXE);
#endif
  for (const fs::path& program : programs)
    for (const std::string& lib : needed_libraries(program))
      for (const char* prefix : {"libcurl", "libssl", "libcrypto", "libgnutls", "libnghttp"})
        EXPECT_FALSE(lib.starts_with(prefix)) << program << ": " << lib;
}

#ifdef BRINDLE_WINDOW_EXE
TEST_F(HeadlessExe, PlayIsTheWindowProgramWithTheSameArguments) {
  Outcome help = run(BRINDLE_EXE, "play --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: brindle play"), std::string::npos) << help.out;
  // Its own options reach it unchanged, in their order: the first unknown one is named.
  Outcome bad = run(BRINDLE_EXE, "play --mute --bogus --other");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "brindle play: unknown option --bogus (see brindle play --help)\n");
  Outcome shared = run(BRINDLE_EXE, "play --seed -1");
  EXPECT_EQ(shared.status, 2);
  EXPECT_EQ(shared.err, "brindle play: --seed needs a non-negative whole number, not -1\n");
}

TEST_F(HeadlessExe, TheWindowProgramIsFoundBesideTheRealFile) {
  // Through a link elsewhere: still found beside the file the link names.
  fs::create_symlink(BRINDLE_EXE, dir_ / "linked");
  Outcome linked = run(dir_ / "linked", "play --help");
  EXPECT_EQ(linked.status, 0);
  EXPECT_NE(linked.out.find("usage: brindle play"), std::string::npos);
  // A copy with no window program beside it says so, and `sim` still runs.
  fs::copy_file(BRINDLE_EXE, dir_ / "alone");
  // The copy has to be executable by its owner, or the shell could not start it.
  fs::permissions(dir_ / "alone", fs::perms::owner_all);
  Outcome alone = run(dir_ / "alone", "play --help");
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.out, "");
  // The expected path lies in the directory of the copy, not in that of the file it was copied
  // from.
  EXPECT_NE(alone.err.find("brindle play: cannot start the window program " + (dir_ / fs::path(BRINDLE_WINDOW_EXE).filename()).string()),
            std::string::npos)
      << alone.err;
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program reads it.
  std::ofstream(dir_ / "scene.sim") << "scene\n";
  Outcome sim = run(dir_ / "alone", "sim --data-dir " + quoted((dir_ / "data").string()) + " --script " +
                                        quoted((dir_ / "scene.sim").string()));
  EXPECT_EQ(sim.status, 0) << sim.err;
  EXPECT_EQ(sim.out, "scene = Splash\n");
}
#endif

}  // namespace
