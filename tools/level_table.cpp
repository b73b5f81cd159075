// Prints the level table (docs/levels.md): every level ridden by the autopilot, headless.
//
//   level_table               the page on standard output
//   level_table --check FILE  exit 1, saying how to regenerate it, when FILE differs
//
// Each level is ridden by an engine of its own on a thread pool, several at a time: an engine
// owns all of a run's state, so forty races share nothing but the code.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/level_run.h"

namespace {

// The rows of every level, each ridden on one of a few threads.
bool ride_all(std::vector<levelrun::Row>& rows) {
  const int jobs = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  rows.assign(levelrun::kLevels, {});
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < levelrun::kLevels;) {
      try {
        rows[static_cast<size_t>(i)] = levelrun::autopilot_row(i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "level_table: level %d gave no row: %s\n", i, e.what());
        ok = false;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < jobs; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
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
