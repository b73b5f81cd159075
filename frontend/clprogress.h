// Level unlocking: the race calls it once for each won level.
#pragma once

#include "platform/core/engine.h"

class CLProgress : public pf::Behaviour {
  PF_BEHAVIOUR(CLProgress)

 public:
  // Raises the mode's unlocked-level counter when the won level was at or past it. Reads the
  // saved level key before the race advances it (Bike Mode) and QuestManager.M (Horse Mode).
  void updateLevel();
};
