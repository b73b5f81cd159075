// The folder rules, checked on every #include of the tree: which folder may include which
// (tools/layers.txt), that a quoted include names a file from the top of the tree (so no
// relative path slips past the table), and that only the window folder includes the window
// libraries' headers. The table lists folders bottom first and a folder may name only folders
// above it, so the order is strict: no two folders can lean on each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layout/source_tree.h"

namespace fs = std::filesystem;

namespace {

// The table in memory. A folder with an empty set may include its own files and nothing else,
// whereas a folder missing from the map is an error for every file in it.
struct Rules {
  std::map<std::string, std::set<std::string>> may_include;  // "*" in a set: any folder
  std::vector<std::string> window_headers;                    // name prefixes
  std::set<std::string> window_folders;
};

// Reads tools/layers.txt; a line it cannot read goes to `errors`.
Rules parse_rules(std::istream& in, std::vector<std::string>& errors) {
  Rules r;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      errors.push_back("layers.txt:" + std::to_string(n) + ": no `:` in \"" + line + "\"");
      continue;
    }
    std::string key = line.substr(0, colon);
    key.erase(key.find_last_not_of(" \t") + 1);
    key.erase(0, key.find_first_not_of(" \t"));
    std::istringstream words(line.substr(colon + 1));
    std::vector<std::string> values;
    for (std::string w; words >> w;) values.push_back(w);
    if (key == "window headers") {
      r.window_headers = values;
    } else if (key == "window folders") {
      r.window_folders.insert(values.begin(), values.end());
    } else if (key.empty() || key.find_first_of(" \t/") != std::string::npos) {
      errors.push_back("layers.txt:" + std::to_string(n) + ": \"" + key + "\" is not a folder");
    } else if (!r.may_include.emplace(key, std::set<std::string>(values.begin(), values.end())).second) {
      errors.push_back("layers.txt:" + std::to_string(n) + ": " + key + " has a second line");
    } else {
      for (const std::string& v : values)
        if (v != "*" && (v == key || !r.may_include.count(v)))
          errors.push_back("layers.txt:" + std::to_string(n) + ": " + key + " names " + v +
                           ", which is not on a line above it (a folder may use only those below it, so no cycle can form)");
    }
  }
  return r;
}

// One include as written: its line, counted from 1, whether it used angle brackets, and the text
// between the marks.
struct Include {
  int line = 0;
  bool angled = false;
  std::string name;
};

// Works on plain text without preprocessing, so includes in every branch of an #if are found,
// whichever platform the test runs on.
std::vector<Include> includes_of(const std::string& text) {
  // Anchored to the line start, so an include behind // does not match. The first group keeps the
  // opening mark and the second the name. It is static because building a regex for each file
  // would be slow.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
  std::vector<Include> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) out.push_back({n, m[1] == "<", m[2]});
  }
  return out;
}

// Without a slash, find gives npos and substr returns the whole text, so "startup.h" is its own
// top folder.
std::string top_folder(const std::string& path) { return path.substr(0, path.find('/')); }

// A path with `.` or `..` steps could name one folder and reach another.
bool plain_path(const std::string& name) {
  // platform/../frame/startup.h looks like a platform file but reaches frame/. It fails at its
  // second step. A leading slash gives an empty first step and fails too.
  std::istringstream steps(name);
  for (std::string step; std::getline(steps, step, '/');)
    if (step.empty() || step == "." || step == "..") return false;
  return true;
}

// What is wrong with the includes of `file` (a path from the top of the tree); `exists` says
// whether a path from the top names a file of the tree.
std::vector<std::string> check_file(const Rules& rules, const std::string& file, const std::string& text,
                                    const std::function<bool(const std::string&)>& exists) {
  // Gives one message per broken rule, and an empty list when all is well. The tree is asked about
  // through exists, so a test can supply a made-up one.
  std::vector<std::string> bad;
  const std::string from = top_folder(file);
  auto allowed = rules.may_include.find(from);
  if (allowed == rules.may_include.end()) {
    bad.push_back(file + ": folder " + from + "/ has no line in tools/layers.txt");
    // Without a line there is nothing to compare with, so the file gets this one complaint and its
    // includes are not looked at.
    return bad;
  }
  for (const Include& inc : includes_of(text)) {
    const std::string where = file + ":" + std::to_string(inc.line) + ": ";
    // The path is checked before the tree is asked, because the file system would resolve the dots
    // and find the file.
    bool ours = plain_path(inc.name) && exists(inc.name);
    // An angled name outside the tree is a system or library header, where just the window
    // prefixes matter. An angled name that is a tree file goes on to the folder rule, so brackets
    // are no way round it.
    if (inc.angled && !ours) {
      // Prefixes cover whole families: SDL matches both SDL.h and SDL2/SDL_mixer.h.
      for (const std::string& prefix : rules.window_headers)
        if (inc.name.starts_with(prefix) && !rules.window_folders.count(from))
          bad.push_back(where + from + "/ may not include the window header <" + inc.name + ">");
      continue;
    }
    if (!ours) {
      bad.push_back(where + "\"" + inc.name + "\" is not a path from the top of the tree");
      continue;
    }
    const std::string to = top_folder(inc.name);
    // Three ways to be allowed: the file's own folder, a "*" in its set, or the target named
    // there.
    if (to != from && !allowed->second.count("*") && !allowed->second.count(to))
      bad.push_back(where + from + "/ may not include " + to + "/ (" + inc.name + ")");
  }
  return bad;
}

using layout::source_dir;

Rules tree_rules() {
  std::ifstream in(source_dir() / "tools" / "layers.txt");
  // An unreadable file would give an empty table without any parse error, so it needs its own
  // check.
  EXPECT_TRUE(in) << "cannot read tools/layers.txt";
  std::vector<std::string> errors;
  Rules r = parse_rules(in, errors);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return r;
}

bool exists_in_tree(const std::string& name) {
  // With the error code passed in, a path that cannot be examined gives false and does not throw
  // out of the walk.
  std::error_code ec;
  return fs::is_regular_file(source_dir() / name, ec);
}

TEST(IncludeRules, EveryIncludeOfTheTreeKeepsThem) {
  Rules rules = tree_rules();
  std::vector<std::string> bad;
  size_t files = 0, includes = 0;
  layout::for_each_source([&](const fs::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string rel = fs::relative(path, source_dir()).generic_string();
    ++files;
    includes += includes_of(text).size();
    for (std::string& b : check_file(rules, rel, text, exists_in_tree)) bad.push_back(std::move(b));
  });
  // A walk that found nothing would pass anything.
  EXPECT_GT(files, 100u);
  EXPECT_GT(includes, 500u);
  std::string all;
  for (const std::string& b : bad) all += b + "\n";
  EXPECT_TRUE(bad.empty()) << all;
}

TEST(IncludeRules, EachKindOfBadIncludeIsCaught) {
  Rules rules = tree_rules();
  std::set<std::string> files = {"desktop/view.h",  "frame/startup.h", "race/race.h",         "riders/motion_scripts.h",
                                 "scenes/scene_kit.h", "platform/core/engine.h", "frontend/gameplay.h"};
  // As the file system would: `a/../b` finds b.
  auto exists = [&](const std::string& name) {
    return files.count(fs::path(name).lexically_normal().generic_string()) > 0;
  };
  struct Case {
    const char* file;
    const char* include;  // the text between `#include ` and the line's end
    const char* fault;    // part of the one complaint; empty: none
  } cases[] = {
      {"frame/startup.cpp", "\"desktop/view.h\"", "frame/ may not include desktop/"},
      {"riders/motion_scripts.cpp", "\"scenes/scene_kit.h\"", "riders/ may not include scenes/"},
      {"platform/core/engine.cpp", "\"frame/startup.h\"", "platform/ may not include frame/"},
      {"scenes/splash.cpp", "\"desktop/view.h\"", "scenes/ may not include desktop/"},
      {"desktop/view.cpp", "\"race/race.h\"", "desktop/ may not include race/"},
      {"frame/startup.cpp", "\"race/race.h\"", "frame/ may not include race/"},
      {"services/ads.cpp", "\"frontend/gameplay.h\"", "services/ may not include frontend/"},
      {"scenery/snow.cpp", "\"riders/motion_scripts.h\"", "scenery/ may not include riders/"},
      // Below the race and the front end: the riders reach neither (frame/run_state.h and
      // riders/race_level.h stand between them).
      {"riders/motion_scripts.cpp", "\"race/race.h\"", "riders/ may not include race/"},
      {"riders/motion_scripts.cpp", "\"frontend/gameplay.h\"", "riders/ may not include frontend/"},
      {"frontend/gameplay.cpp", "\"race/race.h\"", "frontend/ may not include race/"},
      {"combat/attack.cpp", "\"race/race.h\"", "combat/ may not include race/"},
      {"riders/motion_scripts.cpp", "<SDL.h>", "may not include the window header <SDL.h>"},
      {"platform/ui/ui.cpp", "<SDL2/SDL_mixer.h>", "may not include the window header"},
      {"scenes/splash.cpp", "<GL/gl.h>", "may not include the window header <GL/gl.h>"},
      {"tests/platform/ui_test.cpp", "<GL/glcorearb.h>", "may not include the window header"},
      {"frame/startup.cpp", "\"startup.h\"", "\"startup.h\" is not a path from the top"},
      {"frame/startup.cpp", "\"../desktop/view.h\"", "is not a path from the top"},
      {"platform/ui/ui.cpp", "\"platform/../frame/startup.h\"", "is not a path from the top"},
      {"docs/notes.cpp", "\"platform/core/engine.h\"", "folder docs/ has no line"},
      // Allowed: each folder's own files, the table's edges, the window in desktop/, tests anywhere.
      {"race/race.cpp", "\"riders/motion_scripts.h\"", ""},
      {"race/race.cpp", "\"frontend/gameplay.h\"", ""},
      {"scenery/snow.cpp", "\"race/race.h\"", ""},
      {"scenes/splash.cpp", "\"race/race.h\"", ""},
      {"desktop/gpu.h", "<GL/glcorearb.h>", ""},
      {"desktop/audio_out.cpp", "<SDL_mixer.h>", ""},
      {"app/window_main.cpp", "\"desktop/view.h\"", ""},
      {"tests/desktop/view_test.cpp", "\"desktop/view.h\"", ""},
      {"frame/startup.cpp", "<vector>", ""},
  };
  for (const Case& c : cases) {
    std::string text = std::string("// a file\n#include ") + c.include + "\n";
    std::vector<std::string> bad = check_file(rules, c.file, text, exists);
    if (*c.fault == '\0') {
      EXPECT_TRUE(bad.empty()) << c.file << " " << c.include << ": " << (bad.empty() ? "" : bad.front());
      continue;
    }
    ASSERT_EQ(bad.size(), 1u) << c.file << " " << c.include;
    EXPECT_NE(bad.front().find(c.fault), std::string::npos) << bad.front();
    if (bad.front().find("has no line") == std::string::npos) {
      EXPECT_NE(bad.front().find(std::string(c.file) + ":2: "), std::string::npos) << bad.front();
    }
  }
}

TEST(IncludeRules, TheTableIsReadStrictly) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"frame platform\n", "no `:`"},
      {"platform:\nframe: platform\nframe: platform\n", "frame has a second line"},
      {"race/x: platform\n", "is not a folder"},
      // A cycle cannot be written: one side of it always names a folder not yet listed.
      {"platform:\nrace: platform riders\nriders: platform race\n", "race names riders, which is not on a line above"},
      {"platform:\nframe: platform frame\n", "frame names frame"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::string> errors;
    parse_rules(in, errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
  }
  std::istringstream in("# comment\nplatform:\nframe: platform  # why\ntests: *\nwindow headers: SDL GL/\nwindow folders: desktop\n");
  std::vector<std::string> errors;
  Rules r = parse_rules(in, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(r.may_include.at("frame"), std::set<std::string>{"platform"});
  EXPECT_TRUE(r.may_include.at("platform").empty());
  EXPECT_EQ(r.window_headers, (std::vector<std::string>{"SDL", "GL/"}));
  EXPECT_EQ(r.window_folders, std::set<std::string>{"desktop"});
}

}  // namespace
