// The main menu's selection: the mode the player picked. Race scenes and the screens after
// the menu read this class-wide value; it is never saved.
#pragma once

#include "platform/core/engine.h"

class mainmenu : public pf::Behaviour {
  PF_BEHAVIOUR(mainmenu)

 public:
  inline static int choice = 0;  // current mode: 0 Bike Mode, 1 Horse Mode
};
