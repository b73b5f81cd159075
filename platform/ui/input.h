// Input as the frame sees it: touches, the mouse, keys, axes, the touch-controls package's
// virtual buttons and joystick. Back ends (the window, the driver) feed it; at the start of
// each frame begin_frame() turns what was fed into this frame's presses and releases.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace pf {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::began;
  Vec2 position;        // pixels of the 1280 x 720 reference screen, origin bottom left
  Vec2 delta_position;  // since the previous frame
};

class Input {
 public:
  static constexpr float kScreenWidth = 1280;
  static constexpr float kScreenHeight = 720;

  // --- fed by back ends (between frames) ---
  void feed_touch(int finger, TouchPhase phase, Vec2 pos);
  void feed_mouse_button(int button, bool down, Vec2 pos);
  void feed_mouse_move(Vec2 pos);
  void feed_key(std::string_view key, bool down);
  void feed_virtual_button(std::string_view name, bool down);
  void feed_joystick(Vec2 axes);  // each axis -1..1
  void feed_axis(std::string_view name, float value);  // a controller's stick or trigger

  // Called by the engine first thing in a frame.
  void begin_frame();

  // --- read by the game ---
  const std::vector<Touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  Vec2 mouse_position() const { return mouse_pos_; }
  bool mouse_button(int b) const;       // held
  bool mouse_button_down(int b) const;  // pressed this frame
  bool mouse_button_up(int b) const;    // released this frame
  bool key(std::string_view k) const;
  bool key_down(std::string_view k) const;
  bool key_up(std::string_view k) const;
  // "Horizontal" and "Vertical": keys, controller stick and joystick combined, -1..1.
  float axis(std::string_view name) const;
  bool virtual_button(std::string_view name) const;
  bool virtual_button_down(std::string_view name) const;
  bool virtual_button_up(std::string_view name) const;
  Vec2 joystick() const { return joystick_; }
  bool any_key_down() const { return !keys_down_.empty(); }
  // Some key or virtual button is held.
  bool any_held() const { return !keys_held_.empty() || !vb_held_.empty(); }

  // Releases everything (used when a scene is replaced or focus is lost).
  void reset();
  // Until a real touch arrives, mouse button 0 also acts as the first touch.
  bool has_touch_device() const { return touch_device_; }

 private:
  struct Pending {
    int finger;
    TouchPhase phase;
    Vec2 pos;
  };
  std::vector<Pending> pending_touches_;
  std::vector<Touch> touches_;
  std::map<int, Vec2> last_touch_pos_;

  Vec2 mouse_pos_;
  std::set<int> mouse_held_, mouse_down_, mouse_up_, mouse_fed_down_, mouse_fed_up_;

  std::set<std::string, std::less<>> keys_held_, keys_down_, keys_up_, keys_fed_down_, keys_fed_up_;
  std::set<std::string, std::less<>> vb_held_, vb_down_, vb_up_, vb_fed_down_, vb_fed_up_;
  std::map<std::string, float, std::less<>> axes_fed_;
  Vec2 joystick_;
  bool touch_device_ = false;
};

}  // namespace pf
