// Prints the level table (docs/levels.md): every level ridden by the autopilot, headless.
//
//   level_table               the page on standard output
//   level_table --check FILE  exit 1, saying how to regenerate it, when FILE differs
//
// Each level is ridden in a process of its own, several at a time: the game's class-wide
// values allow one race per process, and forty in a row would make the slowest test of the
// suite.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/level_run.h"

namespace {

// A row as the child sends it: the fields, space-separated, the texts last.
std::string encode(const levelrun::Row& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%d %d %.9g %.9g %d %d %d\n", r.index, static_cast<int>(r.run.outcome),
                static_cast<double>(r.run.finish_time), static_cast<double>(r.run.time_left), r.run.coins,
                r.run.close_calls, r.time_limit);
  return buf;
}

// The rows of every level, each from a child process; the table's own columns (mode,
// environment, kind) come from the level table in this process.
bool ride_all(std::vector<levelrun::Row>& rows) {
  const int jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  rows.assign(levelrun::kLevels, {});
  struct Child {
    pid_t pid;
    int fd, index;
  };
  std::vector<Child> running;
  bool ok = true;
  auto reap = [&](Child c) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    levelrun::Row& r = rows[static_cast<size_t>(c.index)];
    r = levelrun::describe(c.index);
    int outcome = 0, limit = 0;
    double finish = 0, left = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%*d %d %lf %lf %d %d %d", &outcome, &finish, &left, &r.run.coins,
                    &r.run.close_calls, &limit) != 6) {
      std::fprintf(stderr, "level_table: level %d gave no row\n", c.index);
      ok = false;
      return;
    }
    r.run.outcome = static_cast<levelrun::Outcome>(outcome);
    r.run.finish_time = static_cast<float>(finish);
    r.run.time_left = static_cast<float>(left);
  };
  for (int i = 0; i < levelrun::kLevels; ++i) {
    if (static_cast<int>(running.size()) == jobs) {
      reap(running.front());
      running.erase(running.begin());
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      const std::string line = encode(levelrun::autopilot_row(i));
      bool written = write(fds[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
      _exit(written ? 0 : 1);
    }
    close(fds[1]);
    running.push_back({pid, fds[0], i});
  }
  for (const Child& c : running) reap(c);
  return ok;
}

std::string first_difference(const std::string& want, const std::string& have) {
  std::istringstream a(want), b(have);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(a, la)), gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) return "the line endings differ";
    if (!ga || !gb || la != lb)
      return "line " + std::to_string(line) + ": the game gives\n  " + (ga ? la : "(end of page)") +
             "\nthe file has\n  " + (gb ? lb : "(end of file)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string check;
  if (argc == 3 && std::string_view(argv[1]) == "--check") {
    check = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: level_table [--check FILE]\n");
    return 2;
  }
  std::vector<levelrun::Row> rows;
  if (!ride_all(rows)) return 2;
  const std::string page = levelrun::table_page(rows);
  if (check.empty()) {
    std::cout << page;
    return 0;
  }
  std::ifstream in(check, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "level_table: cannot read %s\n", check.c_str());
    return 2;
  }
  std::ostringstream file;
  file << in.rdbuf();
  if (file.str() == page) return 0;
  std::fprintf(stderr,
               "%s is out of date with the game (%s).\n"
               "Regenerate it from the top of the tree: build/level_table > docs/levels.md\n",
               check.c_str(), first_difference(page, file.str()).c_str());
  return 1;
}
