// Turns this frame's touches into presses, releases and clicks of the shown buttons, and
// drags of sliders. Runs right after input is settled.
//
// Keys and a controller work the topmost navigable canvas (Canvas::navigable): the arrows or
// the d-pad move the focus to the nearest button that way (the first press focuses the
// canvas's first button), Return, Space or the controller's A press it. Escape (and the
// controller's B, which the window maps to it) is the back action: the topmost shown
// BackAction runs. A button with hold keys (Button::hold_keys) is held while one of them is
// down and the button shows, exactly as a finger on it.
#pragma once

#include <map>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace pf {

class Engine;

class UiInput {
 public:
  void process(Engine& engine);
  // The topmost shown, interactable button or slider at a point of the reference screen.
  static Widget* hit_test(Engine& engine, Vec2 point);
  // The back action's target now, or null.
  static BackAction* back_target(Engine& engine);
  Button* focused() const { return focus_.get(); }

 private:
  void navigate(Engine& engine);
  void hold_by_keys(Engine& engine);
  void set_focus(Button* b);
  std::map<int, Ref<Widget>> held_;  // by finger
  Ref<Button> focus_;
  Ref<Button> key_pressed_;  // pressed by a key, clicked when it comes up
  std::vector<Ref<Button>> key_held_;  // held by their hold keys
};

}  // namespace pf
