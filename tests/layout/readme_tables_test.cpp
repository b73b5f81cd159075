// Every folder of sources keeps a README whose table lists each of its files: a file added
// without a row there fails here. A folder without a README of its own is listed in its nearest
// parent's (scenes/race/ in scenes/README.md, by the path from there). The tests are their own
// index (tests/README.md names the suites by folder), so they are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout/source_tree.h"

namespace fs = std::filesystem;

namespace {

using layout::source_dir;

// The names in backticks on the table rows of a README.
std::set<std::string> table_names(const fs::path& readme) {
  std::set<std::string> out;
  std::ifstream in(readme);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("|")) continue;
    for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
      size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      out.insert(line.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return out;
}

// The README that lists files of `dir`: its own, else the nearest parent's below the top.
fs::path readme_for(const fs::path& dir) {
  for (fs::path d = dir; d != source_dir() && d.has_relative_path(); d = d.parent_path())
    if (fs::exists(d / "README.md")) return d / "README.md";
  return {};
}

TEST(ReadmeTables, EverySourceFileHasARowInItsFoldersReadme) {
  std::vector<std::string> missing;
  size_t files = 0;
  layout::for_each_source(
      [&](const fs::path& path) {
        if (path.extension() != ".h" && path.extension() != ".cpp") return;
        ++files;
        const fs::path readme = readme_for(path.parent_path());
        const std::string rel = fs::relative(path, source_dir()).generic_string();
        if (readme.empty()) {
          missing.push_back(rel + ": no README.md in its folder or above it");
          return;
        }
        const std::string listed = fs::relative(path, readme.parent_path()).generic_string();
        if (!table_names(readme).count(listed))
          missing.push_back(rel + ": no row naming `" + listed + "` in " +
                            fs::relative(readme, source_dir()).generic_string());
      },
      [](const fs::path& dir) { return dir.filename() == "tests"; });
  EXPECT_GT(files, 200u);  // a walk that found nothing would pass anything
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << missing.size() << " files without a row:\n" << all;
}

}  // namespace
