// Turns this frame's touches into presses, releases and clicks of the shown buttons, and
// drags of sliders. Runs right after input is settled.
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

 private:
  std::map<int, Ref<Widget>> held_;  // by finger
};

}  // namespace pf
