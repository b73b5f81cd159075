// Input: touches, the mouse, virtual buttons, keys, and putting objects where a test wants them.
#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// Shared by touch and mouse, which have the same three words: phase, X and Y. Every word is
// checked before anything is fed, so a mistyped line leaves the input state as it was.
Result pointer(Driver& d, const Args& a, bool touch) {
  float x, y;
  if (!parse_float(a[1], x) || !parse_float(a[2], y)) return "expected pixel coordinates, not " + a[1] + " " + a[2];
  Input& in = d.engine().input();
  if (touch) {
    TouchPhase ph;
    if (a[0] == "down") ph = TouchPhase::began;
    else if (a[0] == "move") ph = TouchPhase::moved;
    else if (a[0] == "up") ph = TouchPhase::ended;
    else return "touch phase is down, move or up, not " + a[0];
    // The touch index is fixed at 0, so a script drives one finger, and a down, its moves and its
    // up all concern that same touch. The position is passed on with the up as well.
    in.feed_touch(0, ph, {x, y});
  } else {
    if (a[0] != "down" && a[0] != "up") return "mouse is down or up, not " + a[0];
    in.feed_mouse_button(0, a[0] == "down", {x, y});
  }
  return std::nullopt;
}

// The name in a[0] is passed on unchecked, so a misspelt key or button is no error at this point.
// Only the direction is tested: down feeds true, up feeds false.
Result press(Driver& d, const Args& a, bool key) {
  if (a[1] != "down" && a[1] != "up") return std::string(key ? "key" : "button") + " is down or up, not " + a[1];
  if (key) d.engine().input().feed_key(a[0], a[1] == "down");
  else d.engine().input().feed_virtual_button(a[0], a[1] == "down");
  return std::nullopt;
}

Result move(Driver& d, const Args& a) {
  // All three numbers are read before the object is looked up, so a bad coordinate cannot leave it
  // half moved.
  Vec3 p{};
  if (!parse_float(a[1], p.x) || !parse_float(a[2], p.y) || !parse_float(a[3], p.z)) return std::string("expected a position X Y Z");
  GameObject* obj = nullptr;
  // obj may be used only once this has returned no error.
  if (auto err = d.resolve_object(a[0], obj)) return err;
  obj->transform().set_position(p);
  return std::nullopt;
}

}  // namespace

void add_input_commands(DriverCommands& table) {
  // The lambda fixes the flag that tells pointer which device it serves, since a handler receives
  // nothing but the driver and its words.
  table.add("touch", {.forms = {{"touch down|move|up X Y", "the first touch, pixels of a 1280 x 720 screen, origin bottom left"}},
                      .run = [](Driver& d, const Args& a) { return pointer(d, a, true); }});
  table.add("mouse", {.forms = {{"mouse down|up X Y", "mouse button 0"}},
                      .run = [](Driver& d, const Args& a) { return pointer(d, a, false); }});
  table.add("button", {.forms = {{"button NAME down|up", "a virtual button of the touch controls (Jump, Fire1, ...)"}},
                       .run = [](Driver& d, const Args& a) { return press(d, a, false); }});
  table.add("key", {.forms = {{"key NAME down|up", "a keyboard key (Left, Right, Up, Down, Space, Escape, A, ...)"}},
                    .run = [](Driver& d, const Args& a) { return press(d, a, true); }});
  table.add("move", {.forms = {{"move OBJ X Y Z", "put an object at a world position (OBJ: tag:TAG, name:NAME or a PATH)"}},
                     .run = move});
}

}  // namespace pf::driver
