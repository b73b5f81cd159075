// A row of buttons of which one is the current choice (the city's day, snow and night looks):
// the picked one stands out with a ring at full strength, the others step back. Each button
// calls `Pick` with its own index beside what it does.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class ChoiceRow : public pf::Behaviour {
  PF_BEHAVIOUR(ChoiceRow)

 public:
  std::vector<pf::Ref<pf::Button>> options;  // in index order
  int picked = 0;  // the choice shown picked when the row starts
  pf::Color ring = pf::Color::white();
  float ringWidth = 3;
  float restAlpha = 0.5f;  // the unpicked buttons' share of their own opacity

  void start() override;
  // Marks option `index` picked; an index without an option marks none.
  void Pick(int index);

 private:
  std::vector<float> alphas_;  // each option's own opacity, taken at the start
};
