// Scenes and what is in them: loading, operations, and reading and writing paths.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

Result load(Driver& d, const Args& a) {
  // Checked here so that a misspelt name is reported to the script before any scene change is
  // requested.
  if (!SceneRegistry::instance().scene(a[0])) return "unknown scene " + a[0];
  d.engine().load_scene(a[0]);
  // load_scene is a request, and this frame gives the engine a chance to act on it. No frame runs
  // if the game has already asked to quit.
  d.run_frames(1);
  return std::nullopt;
}

Result scene(Driver& d, const Args&) {
  d.out() << "scene = " << d.engine().active_scene_name() << "\n";
  return std::nullopt;
}

Result call(Driver& d, const Args& a) {
  // Splits at the first dot, so Player.jump gives class Player and operation jump; a further dot
  // would stay in the operation name.
  size_t dot = a[0].find('.');
  if (dot == std::string::npos) return std::string("usage: call Class.operation [INT]");
  std::string cname = a[0].substr(0, dot), opname = a[0].substr(dot + 1);
  const ClassInfo* cls = ClassRegistry::instance().find(cname);
  if (!cls) return "unknown class " + cname;
  const OpInfo* op = cls->op(opname);
  if (!op) return "unknown operation " + a[0];
  long long arg = 0;
  if (a.size() == 2) {
    if (!op->takes_int) return a[0] + " takes no argument";
    // The range is tested while the number is still a long long, since the cast to int below would
    // change a value such as 3000000000.
    if (!parse_int(a[1], arg) || arg < INT32_MIN || arg > INT32_MAX) return "expected an integer, not " + a[1];
  } else if (op->takes_int) {
    return a[0] + " takes an integer";
  }
  // Searched for on each call, because the instance from an earlier command may have gone with its
  // scene.
  Component* inst = d.engine().find_instance(*cls);
  if (!inst) return "no instance of " + cname + " in the loaded scenes";
  // An operation without an argument is passed 0; one that takes an integer never gets here
  // without it.
  op->call(*inst, static_cast<int>(arg));
  return std::nullopt;
}

Result get(Driver& d, const Args& a) {
  Driver::Place p;
  if (auto err = d.resolve(a[0], p)) return err;
  d.out() << a[0] << " = " << format_value(p.get()) << "\n";
  return std::nullopt;
}

// A line of the script's own words, each {PATH} (or {scene}) replaced by what it reads now; a
// text goes in without its quotes. Nothing in it can start a line of its own.
Result print(Driver& d, const Args& a) {
  // Parsing undoes the escapes, so the text may hold real line breaks; escape_line deals with them
  // again below. A bare 5 is a value but not a text, and is refused.
  auto v = Driver::parse_value(a[0]);
  const std::string* text = v ? v->as<std::string>() : nullptr;
  if (!text) return "print needs a \"quoted text\", not " + a[0];
  std::string line;
  for (size_t i = 0; i < text->size();) {
    size_t open = text->find('{', i);
    // Without a further brace, open is npos and the length is cut to what remains, so the tail is
    // added before the loop ends.
    line += escape_line(std::string_view(*text).substr(i, open - i));
    if (open == std::string::npos) break;
    size_t close = text->find('}', open);
    if (close == std::string::npos) return "print: { without }";
    // In "hp={x}!" open is 3 and close is 5, so the path is the one character at 4 and the scan
    // goes on at 6 with "!".
    std::string path = text->substr(open + 1, close - open - 1);
    if (path == "scene") {
      line += escape_line(d.engine().active_scene_name());
    } else {
      Driver::Place p;
      if (auto err = d.resolve(path, p)) return err;
      Value got = p.get();
      const std::string* s = got.as<std::string>();
      line += s ? escape_line(*s) : format_value(got);
    }
    i = close + 1;
  }
  // Written only once the whole text is resolved, so a bad path in the middle prints no partial
  // line.
  d.out() << line << "\n";
  return std::nullopt;
}

Result set(Driver& d, const Args& a) {
  auto v = Driver::parse_value(a[1]);
  if (!v) return "not a value: " + a[1];
  Driver::Place p;
  if (auto err = d.resolve(a[0], p)) return err;
  // An empty setter marks a place that can only be read. Otherwise the setter's own result is
  // returned, and any message in it becomes the command's error.
  if (!p.set) return a[0] + " cannot be set";
  return p.set(*v);
}

}  // namespace

void add_scene_commands(DriverCommands& table) {
  table.add("load", {.forms = {{"load SCENE", "request a scene change, as the game would, and run one frame"}}, .run = load});
  table.add("scene", {.forms = {{"scene", "print `scene = NAME` of the active scene"}}, .run = scene});
  table.add("call", {.forms = {{"call Class.operation [INT]", "call a registered operation on the first instance of Class"}},
                     .run = call});
  table.add("get", {.forms = {{"get PATH", "print `PATH = VALUE`"}}, .run = get});
  table.add("print", {.forms = {{"print \"TEXT\"", "print TEXT, each {PATH} in it replaced by its value ({scene}: the active scene)"}},
                      .run = print});
  table.add("set", {.forms = {{"set PATH VALUE", "write a field or property"}}, .run = set});
}

}  // namespace pf::driver
