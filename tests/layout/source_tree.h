// The tree's own source files, for the layout tests: every .h, .hpp, .cpp, .cc and .inc below
// the top, leaving out build trees (anything holding a CMakeCache.txt), hidden folders and
// whatever `skip` names.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace layout {

namespace fs = std::filesystem;

inline fs::path source_dir() { return BRINDLE_SOURCE_DIR; }

inline bool is_source(const fs::path& p) {
  static const std::set<std::string> kExt = {".h", ".hpp", ".cpp", ".cc", ".inc"};
  return kExt.count(p.extension().string()) > 0;
}

// Calls `fn` with each source file's path, in no particular order; `skip` sees each folder.
inline void for_each_source(const std::function<void(const fs::path&)>& fn,
                            const std::function<bool(const fs::path&)>& skip = {}) {
  auto skipped = [&](const fs::path& dir) {
    return dir.filename().string().starts_with(".") || fs::exists(dir / "CMakeCache.txt") || (skip && skip(dir));
  };
  for (const fs::directory_entry& top : fs::directory_iterator(source_dir())) {
    if (!top.is_directory() || skipped(top.path())) continue;
    for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && skipped(it->path())) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && is_source(it->path())) fn(it->path());
    }
  }
}

}  // namespace layout
