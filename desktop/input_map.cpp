#include "desktop/input_map.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/ui/input.h"

namespace desk {

namespace {

// The mouse's place among the fingers once a touch has come (SDL's touch devices count from 0;
// -1 is its own mouse-made touches, which the window turns off).
constexpr int64_t kMouseTouch = -2;

// What each key does: the key names the seam sees and the touch-controls virtual buttons it
// also presses. Arrows and WASD steer and accelerate through the Input axes, which read the
// key names; Escape is the platform's back action.
struct KeyBinding {
  SDL_Keycode key;
  // Unused places are nullptr and are skipped when feeding, so a key may have one name, two names,
  // or no virtual button.
  const char* names[2];
  const char* buttons[2];
};
// Left Shift, for example, feeds "LeftShift" and "Shift" and presses "Sprint" and "Fire3", all
// from one event.
constexpr KeyBinding kKeys[] = {
    {SDLK_LEFT, {"Left", nullptr}, {nullptr, nullptr}},
    {SDLK_RIGHT, {"Right", nullptr}, {nullptr, nullptr}},
    {SDLK_UP, {"Up", nullptr}, {nullptr, nullptr}},
    {SDLK_DOWN, {"Down", nullptr}, {nullptr, nullptr}},
    {SDLK_a, {"A", nullptr}, {nullptr, nullptr}},
    {SDLK_d, {"D", nullptr}, {nullptr, nullptr}},
    {SDLK_w, {"W", nullptr}, {nullptr, nullptr}},
    {SDLK_s, {"S", nullptr}, {nullptr, nullptr}},
    {SDLK_SPACE, {"Space", nullptr}, {"Jump", nullptr}},
    {SDLK_LSHIFT, {"LeftShift", "Shift"}, {"Sprint", "Fire3"}},
    {SDLK_RSHIFT, {"RightShift", "Shift"}, {"Sprint", "Fire3"}},
    {SDLK_LCTRL, {"LeftControl", nullptr}, {"Fire1", nullptr}},
    {SDLK_RETURN, {"Return", nullptr}, {nullptr, nullptr}},
    {SDLK_ESCAPE, {"Escape", nullptr}, {nullptr, nullptr}},
};

// Controller buttons, the same way.
struct PadBinding {
  SDL_GameControllerButton button;
  const char* name;
  const char* virtual_button;
};
constexpr PadBinding kPad[] = {
    {SDL_CONTROLLER_BUTTON_A, nullptr, "Jump"},
    {SDL_CONTROLLER_BUTTON_B, "Escape", nullptr},
    {SDL_CONTROLLER_BUTTON_X, nullptr, "Fire1"},
    {SDL_CONTROLLER_BUTTON_Y, nullptr, "Fire3"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, nullptr, "Sprint"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, nullptr, "Sprint"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left", nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right", nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up", nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down", nullptr},
};

constexpr float kDeadZone = 0.2f;
constexpr float kStickHold = 0.5f;

// Maps a raw axis reading to -1..1, with 0 inside the dead zone. The clamp matters at -32768,
// which would otherwise come out just under -1. A raw value of 16384 is about 0.5, which becomes
// (0.5 - 0.2) / 0.8 = 0.375, and full deflection still gives 1.
float stick(Sint16 raw) {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kDeadZone) return 0;
  // Rescale so the stick leaves the dead zone smoothly instead of jumping to 0.2.
  return (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
}

void feed_key_binding(pf::Input& input, SDL_Keycode key, bool down) {
  for (const KeyBinding& b : kKeys)
    if (b.key == key) {
      for (const char* n : b.names)
        if (n) input.feed_key(n, down);
      for (const char* v : b.buttons)
        if (v) input.feed_virtual_button(v, down);
      // Returning here keeps the bound letters A, D, W and S from being fed a second time by the
      // fallback below.
      return;
    }
  // Other letters and digits go through under their own names ("P", "7").
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) input.feed_key(SDL_GetKeyName(key), down);
}

// SDL numbers the middle button before the right one, whereas here right is 1 and middle is 2.
// Other buttons give -1, which handle drops.
int mouse_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The letterbox is worked out afresh from the window size on each call, so a resize takes effect
// with the next event.
pf::Vec2 to_reference(float x, float y, int window_w, int window_h) {
  RefPoint p = window_to_reference(fit_letterbox(window_w, window_h), x, y);
  return {p.x, p.y};
}

}  // namespace

InputBridge::~InputBridge() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Finds the touch id of a finger, keyed by device and finger together because finger ids from two
// devices may coincide. Without `allocate` an unknown finger gives -1. If ids 0, 1 and 2 are down
// and 1 lifts, the next finger gets 1 again.
int InputBridge::finger_slot(int64_t touch, int64_t finger, bool allocate) {
  auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The lowest free id, so the first finger down is touch 0 as the game expects.
  std::set<int> used;
  for (auto& [k, v] : fingers_) used.insert(v);
  int id = 0;
  while (used.count(id)) ++id;
  fingers_[key] = id;
  return id;
}

void InputBridge::controller_axes(pf::Input& input) {
  input.feed_axis("Horizontal", stick_x_);
  // Stick up and the right trigger accelerate; the left trigger brakes.
  input.feed_axis("Vertical", std::clamp(stick_y_ + trigger_r_ - trigger_l_, -1.0f, 1.0f));
  input.feed_axis("Accelerate", trigger_r_);
  input.feed_axis("Brake", trigger_l_);
  // The stick pushed well over to a side also holds what a key of that side holds (the
  // horse's turn buttons); feeding a state it already has changes nothing.
  input.feed_virtual_button("StickLeft", stick_x_ < -kStickHold);
  input.feed_virtual_button("StickRight", stick_x_ > kStickHold);
}

// With the finger map emptied, later motion or lifting of a finger still on the screen is ignored
// until it goes down again. The axis values are zeroed too, or the next movement of one axis would
// send the old values of the others along with it.
void InputBridge::release_all(pf::Input& input) {
  input.reset();
  fingers_.clear();
  stick_x_ = stick_y_ = trigger_l_ = trigger_r_ = 0;
}

void InputBridge::handle(const SDL_Event& e, pf::Input& input, int window_w, int window_h) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      feed_key_binding(input, e.key.keysym.sym, e.type == SDL_KEYDOWN);
      return;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the finger event carries it
      int b = mouse_button(e.button.button);
      if (b < 0) return;
      const pf::Vec2 p = to_reference(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window_w, window_h);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Once a touch has come the seam no longer takes the left button for the first touch, but
      // a screen that has both still takes clicks: the button is then a finger of its own.
      if (b == 0 && input.has_touch_device()) {
        if (int id = finger_slot(kMouseTouch, 0, down); id >= 0) {
          input.feed_touch(id, down ? pf::TouchPhase::began : pf::TouchPhase::ended, p);
          if (!down) fingers_.erase({kMouseTouch, 0});
        }
      }
      input.feed_mouse_button(b, down, p);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      const pf::Vec2 p = to_reference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window_w, window_h);
      if (int id = finger_slot(kMouseTouch, 0, false); id >= 0) input.feed_touch(id, pf::TouchPhase::moved, p);
      input.feed_mouse_move(p);
      return;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come normalised to the window.
      pf::Vec2 p = to_reference(e.tfinger.x * static_cast<float>(window_w), e.tfinger.y * static_cast<float>(window_h),
                                window_w, window_h);
      int id = finger_slot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return;
      pf::TouchPhase phase = e.type == SDL_FINGERDOWN   ? pf::TouchPhase::began
                             : e.type == SDL_FINGERUP ? pf::TouchPhase::ended
                                                      : pf::TouchPhase::moved;
      input.feed_touch(id, phase, p);
      if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      return;
    }

    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        stick_x_ = stick_y_ = trigger_l_ = trigger_r_ = 0;
        controller_axes(input);
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_x_ = stick(e.caxis.value); break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick_y_ = -stick(e.caxis.value); break;  // SDL's y points down
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger_l_ = std::max(0.0f, stick(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger_r_ = std::max(0.0f, stick(e.caxis.value)); break;
        default: return;
      }
      controller_axes(input);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      for (const PadBinding& b : kPad)
        if (b.button == e.cbutton.button) {
          bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
          if (b.name) input.feed_key(b.name, down);
          if (b.virtual_button) input.feed_virtual_button(b.virtual_button, down);
        }
      return;
    default:
      return;
  }
}

}  // namespace desk
