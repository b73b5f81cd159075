// Prints the level table (docs/levels.md): every level ridden by the autopilot, headless.
//
//   level_table               the page on standard output
//   level_table --check FILE  exit 1, saying how to regenerate it, when FILE differs
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/level_run.h"

namespace {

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
  for (int i = 0; i < levelrun::kLevels; ++i) rows.push_back(levelrun::autopilot_row(i));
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
