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

namespace fs = std::filesystem;

namespace {

fs::path source_dir() { return BRINDLE_SOURCE_DIR; }

bool is_source(const fs::path& p) {
  static const std::set<std::string> kExt = {".h", ".cpp"};
  return kExt.count(p.extension().string()) > 0;
}

bool skipped_dir(const fs::path& dir) {
  const std::string name = dir.filename().string();
  return name.starts_with(".") || name == "tests" || fs::exists(dir / "CMakeCache.txt");
}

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
  for (const fs::directory_entry& top : fs::directory_iterator(source_dir())) {
    if (!top.is_directory() || skipped_dir(top.path())) continue;
    for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && skipped_dir(it->path())) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !is_source(it->path())) continue;
      ++files;
      const fs::path readme = readme_for(it->path().parent_path());
      const std::string rel = fs::relative(it->path(), source_dir()).generic_string();
      if (readme.empty()) {
        missing.push_back(rel + ": no README.md in its folder or above it");
        continue;
      }
      const std::string listed = fs::relative(it->path(), readme.parent_path()).generic_string();
      if (!table_names(readme).count(listed))
        missing.push_back(rel + ": no row naming `" + listed + "` in " +
                          fs::relative(readme, source_dir()).generic_string());
    }
  }
  EXPECT_GT(files, 200u);  // a walk that found nothing would pass anything
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << missing.size() << " files without a row:\n" << all;
}

}  // namespace
