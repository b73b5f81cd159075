// Scenes and what is in them: loading, operations, and reading and writing paths.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

Result load(Driver& d, const Args& a) {
  if (!SceneRegistry::instance().scene(a[0])) return "unknown scene " + a[0];
  d.engine().load_scene(a[0]);
  d.run_frames(1);
  return std::nullopt;
}

Result scene(Driver& d, const Args&) {
  d.out() << "scene = " << d.engine().active_scene_name() << "\n";
  return std::nullopt;
}

Result call(Driver& d, const Args& a) {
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
    if (!parse_int(a[1], arg) || arg < INT32_MIN || arg > INT32_MAX) return "expected an integer, not " + a[1];
  } else if (op->takes_int) {
    return a[0] + " takes an integer";
  }
  Component* inst = d.engine().find_instance(*cls);
  if (!inst) return "no instance of " + cname + " in the loaded scenes";
  op->call(*inst, static_cast<int>(arg));
  return std::nullopt;
}

Result get(Driver& d, const Args& a) {
  Driver::Place p;
  if (auto err = d.resolve(a[0], p)) return err;
  d.out() << a[0] << " = " << format_value(p.get()) << "\n";
  return std::nullopt;
}

Result set(Driver& d, const Args& a) {
  auto v = Driver::parse_value(a[1]);
  if (!v) return "not a value: " + a[1];
  Driver::Place p;
  if (auto err = d.resolve(a[0], p)) return err;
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
  table.add("set", {.forms = {{"set PATH VALUE", "write a field or property"}}, .run = set});
}

}  // namespace pf::driver
