// A helper of the riders' trial scenes only: it stands in for the level manager's start
// signal, so a bike or horse and its rivals can be ridden and watched outside a race.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "riders/horse_control.h"

// After `delay` seconds of game time: every behaviour in `enable` is switched on, the horse
// (when set) starts running with its hoofs heard, swipes are allowed, and the objects in
// `show` (the controls) are shown.
class TrialStart : public pf::Behaviour {
  PF_BEHAVIOUR(TrialStart)

 public:
  float delay = 1;
  std::vector<pf::Ref<pf::Behaviour>> enable;
  std::vector<pf::ObjRef> show;
  pf::Ref<HorseControll> horse;
  bool started = false;

  void start() override;

 private:
  pf::Sequence go();
};
