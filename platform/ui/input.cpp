/*
 * Gathers raw input as it arrives and turns it into a stable picture for each frame. Button, key
 * and touch events wait in fed sets and a pending list until begin_frame() settles them, so the
 * button and key queries give the same answer all frame. Joystick and named axis values skip that
 * step and count from the moment they are fed. Until a real touch arrives, the left mouse button
 * also acts as finger 0.
 */
#include "platform/ui/input.h"

#include <algorithm>

namespace pf {

void Input::feed_touch(int finger, TouchPhase phase, Vec2 pos) {
  // From the first real touch on, the mouse no longer produces touches, and reset() does not undo
  // this.
  touch_device_ = true;
  pending_touches_.push_back({finger, phase, pos});
}

void Input::feed_mouse_button(int button, bool down, Vec2 pos) {
  mouse_pos_ = pos;
  (down ? mouse_fed_down_ : mouse_fed_up_).insert(button);
  if (button == 0 && !touch_device_) pending_touches_.push_back({0, down ? TouchPhase::began : TouchPhase::ended, pos});
}

void Input::feed_mouse_move(Vec2 pos) {
  mouse_pos_ = pos;
  // mouse_held_ changes only in begin_frame(), so a press fed earlier in this frame must be looked
  // up in mouse_fed_down_ or its drag would be lost.
  if (!touch_device_ && (mouse_held_.count(0) || mouse_fed_down_.count(0)))
    pending_touches_.push_back({0, TouchPhase::moved, pos});
}

void Input::feed_key(std::string_view key, bool down) {
  (down ? keys_fed_down_ : keys_fed_up_).insert(std::string(key));
}

void Input::feed_virtual_button(std::string_view name, bool down) {
  (down ? vb_fed_down_ : vb_fed_up_).insert(std::string(name));
}

// Each axis is clamped on its own, and the value persists until the next feed or reset().
void Input::feed_joystick(Vec2 axes) {
  joystick_ = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
}

void Input::feed_axis(std::string_view name, float value) { axes_fed_[std::string(name)] = std::clamp(value, -1.0f, 1.0f); }

// A press and a release fed in the same frame still show as one press this frame and one
// release the next, so a quick tap is never lost.
template <class Set>
static void settle(Set& held, Set& down, Set& up, Set& fed_down, Set& fed_up) {
  down.clear();
  up.clear();
  // A press of something already held is ignored, so key repeat does not count as a new press.
  for (auto& k : fed_down)
    if (!held.count(k)) {
      held.insert(k);
      down.insert(k);
    }
  Set later;
  // For a tap within one frame, the first call puts the key in down and holds its release in
  // later; the next call finds it in fed_up, removes it from held and reports it in up. A release
  // of something not held is dropped.
  for (auto& k : fed_up) {
    if (down.count(k)) {
      later.insert(k);
      continue;
    }
    if (held.erase(k)) up.insert(k);
  }
  fed_down.clear();
  fed_up = std::move(later);
}

// Call once per frame, after feeding and before querying: each call ends the previous frame's down
// and up states.
void Input::begin_frame() {
  settle(mouse_held_, mouse_down_, mouse_up_, mouse_fed_down_, mouse_fed_up_);
  settle(keys_held_, keys_down_, keys_up_, keys_fed_down_, keys_fed_up_);
  settle(vb_held_, vb_down_, vb_up_, vb_fed_down_, vb_fed_up_);

  // Touches that ended last frame are gone; the rest stay stationary unless moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta_position = {};
  }
  std::vector<Pending> later;
  // Began, moved and ended fed together for one finger play out over three frames, in order, while
  // other fingers proceed independently.
  std::set<int> seen;
  for (auto& p : pending_touches_) {
    // One phase per finger per frame; further events wait for the next frame.
    if (seen.count(p.finger)) {
      later.push_back(p);
      continue;
    }
    seen.insert(p.finger);
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger_id == p.finger; });
    if (p.phase == TouchPhase::began || it == touches_.end()) {
      // A new began for a tracked finger replaces its touch, so the delta starts at zero instead
      // of jumping from the old position.
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({p.finger, p.phase == TouchPhase::began ? TouchPhase::began : p.phase, p.pos, {}});
    } else {
      // The delta needs the old position, so it is taken before the position is overwritten.
      it->delta_position = p.pos - it->position;
      it->position = p.pos;
      it->phase = p.phase;
    }
  }
  pending_touches_ = std::move(later);
}

// In the frame of a press both held and down are true; in the frame of a release only up is. The
// key and virtual button queries work the same way.
bool Input::mouse_button(int b) const { return mouse_held_.count(b) > 0; }
bool Input::mouse_button_down(int b) const { return mouse_down_.count(b) > 0; }
bool Input::mouse_button_up(int b) const { return mouse_up_.count(b) > 0; }
bool Input::key(std::string_view k) const { return keys_held_.count(k) > 0; }
bool Input::key_down(std::string_view k) const { return keys_down_.count(k) > 0; }
bool Input::key_up(std::string_view k) const { return keys_up_.count(k) > 0; }
bool Input::virtual_button(std::string_view n) const { return vb_held_.count(n) > 0; }
bool Input::virtual_button_down(std::string_view n) const { return vb_down_.count(n) > 0; }
bool Input::virtual_button_up(std::string_view n) const { return vb_up_.count(n) > 0; }

float Input::axis(std::string_view name) const {
  float v = 0;
  if (name == "Horizontal") {
    if (key("Right") || key("D")) v += 1;
    if (key("Left") || key("A")) v -= 1;
    v += joystick_.x;
  } else if (name == "Vertical") {
    if (key("Up") || key("W")) v += 1;
    if (key("Down") || key("S")) v -= 1;
    v += joystick_.y;
  }
  if (auto it = axes_fed_.find(name); it != axes_fed_.end()) v += it->second;
  // Sources are summed and clamped only here, so opposite keys cancel and Right with a joystick at
  // -0.4 gives 0.6. A name with no source gives 0.
  return std::clamp(v, -1.0f, 1.0f);
}

// Held buttons and live touches vanish without an up or ended being reported. The last mouse
// position stays.
void Input::reset() {
  pending_touches_.clear();
  touches_.clear();
  mouse_held_.clear();
  mouse_down_.clear();
  mouse_up_.clear();
  mouse_fed_down_.clear();
  mouse_fed_up_.clear();
  keys_held_.clear();
  keys_down_.clear();
  keys_up_.clear();
  keys_fed_down_.clear();
  keys_fed_up_.clear();
  vb_held_.clear();
  vb_down_.clear();
  vb_up_.clear();
  vb_fed_down_.clear();
  vb_fed_up_.clear();
  axes_fed_.clear();
  joystick_ = {};
}

}  // namespace pf
