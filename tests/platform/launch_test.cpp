// The executable's own contract: help texts, exit statuses, a data folder it cannot use.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A status of -1 means the shell did not exit normally, and it can match none of the statuses 0, 1
// and 2 expected below.
struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome run(const std::string& args, const std::string& input = "") {
  // Each run gets its own folder for the three redirected streams. Their text is copied into the
  // Outcome before the folder goes out of scope.
  const testkit::TempDir tmp("brindle-launch");
  const fs::path& dir = tmp.path;
  std::string in = (dir / "in.txt").string(), out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(in) << input;
  std::string cmd = std::string(BRINDLE_EXE) + " " + args + " <" + in + " >" + out + " 2>" + err;
  int rc = std::system(cmd.c_str());
  Outcome r;
  // std::system returns a wait status, not the exit code itself, so the code has to be unpacked
  // with these macros.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  auto slurp = [](const std::string& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

using testkit::TempDir;

TEST(Launch, HelpSaysWhatEachCommandDoes) {
  Outcome top = run("--help");
  EXPECT_EQ(top.status, 0);
  EXPECT_NE(top.out.find("play"), std::string::npos);
  EXPECT_NE(top.out.find("sim"), std::string::npos);
  Outcome sim = run("sim --help");
  EXPECT_EQ(sim.status, 0);
  for (const char* word : {"--data-dir", "--seed", "--script", "frames N", "prefs get KEY", "events"})
    EXPECT_NE(sim.out.find(word), std::string::npos) << word;
}

TEST(Launch, ExitStatusSaysWhetherAnErrorWasPrinted) {
  TempDir d;
  EXPECT_EQ(run("sim --data-dir " + d.path.string(), "scene\n").status, 0);
  // The bad command comes first, so the "scene = " found below can only come from a line handled
  // after the error.
  Outcome bad = run("sim --data-dir " + d.path.string(), "nonsense\nscene\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("error: unknown command nonsense"), std::string::npos);
  EXPECT_NE(bad.out.find("scene = "), std::string::npos) << "the run goes on";
}

TEST(Launch, ADataFolderThatCannotBeUsedIsOneMessageAndStatusTwo) {
  TempDir d;
  fs::path file = d.path / "plain-file";
  std::ofstream(file) << "x";
  struct Case {
    std::string folder;
  };
  // Both paths run through a regular file, so no directory can be created there whatever the
  // user's rights; the second also lacks an intermediate level.
  for (const Case& c : {Case{(file / "sub").string()}, Case{(file / "a" / "b").string()}}) {
    Outcome r = run("sim --data-dir " + c.folder, "scene\n");
    EXPECT_EQ(r.status, 2) << c.folder;
    EXPECT_TRUE(r.out.empty()) << "nothing on standard output: " << r.out;
    EXPECT_NE(r.err.find(c.folder), std::string::npos) << r.err;
    // One newline in the captured error text means exactly one line was printed.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(c.folder));
  }
  if (::geteuid() != 0) {  // root can write anywhere
    fs::path ro = d.path / "readonly";
    fs::create_directories(ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    Outcome r = run("sim --data-dir " + ro.string(), "scene\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(ro.string()), std::string::npos);
    // EXPECT checks do not leave the test, so write access is given back even when one of them
    // fails.
    fs::permissions(ro, fs::perms::owner_all);
  }
}

TEST(Launch, UnknownOptionsAndUnreadableScriptsAreRefused) {
  TempDir d;
  EXPECT_EQ(run("sim --bogus").status, 2);
  EXPECT_EQ(run("sim --seed -1").status, 2);
  EXPECT_EQ(run("sim --data-dir " + d.path.string() + " --script " + (d.path / "missing.sim").string()).status, 2);
  EXPECT_EQ(run("nothing").status, 2);
}

}  // namespace
