// The main menu's class-wide mode selection, which the race reads when its scene starts.
#pragma once

#include "platform/core/engine.h"

class mainmenu : public pf::Behaviour {
  PF_BEHAVIOUR(mainmenu)

 public:
  inline static int choice = 0;  // current mode: 0 Bike Mode, 1 Horse Mode
};
