// What makes a highlighted button stand out: while it is highlighted, the glow object shows
// and pulses; otherwise it is hidden. A level button is highlighted while its animator is
// enabled (the level select only switches the animator); a button named in `whileInteractable`
// (the calendar's claimable day) while that button can be tapped.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class LevelHighlight : public pf::Behaviour {
  PF_BEHAVIOUR(LevelHighlight)

 public:
  pf::ObjRef glow;
  pf::Ref<pf::Button> whileInteractable;  // unset: the animator on this object decides
  float pulsesPerSecond = 1.2f;
  float grow = 0.07f;  // how much larger the glow gets at the top of a pulse

  void update() override;
};
