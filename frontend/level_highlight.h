// What makes the highlighted level button stand out: while the animator on the button is
// enabled (the level select enables it on the highlighted button), the glow object shows and
// pulses; otherwise it is hidden. The level select only switches the animator.
#pragma once

#include "platform/core/engine.h"

class LevelHighlight : public pf::Behaviour {
  PF_BEHAVIOUR(LevelHighlight)

 public:
  pf::ObjRef glow;
  float pulsesPerSecond = 1.2f;
  float grow = 0.07f;  // how much larger the glow gets at the top of a pulse

  void update() override;
};
