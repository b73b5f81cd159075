// The main menu's class-wide mode choice: 0 Bike Mode, 1 Horse Mode. The race scene reads it
// to pick the rider, the ghost model and the tutorial; the menu's own fields and operations
// join this class when the menu is built.
#pragma once

#include "platform/core/engine.h"

class mainmenu : public pf::Behaviour {
  PF_BEHAVIOUR(mainmenu)

 public:
  inline static int choice = 0;
};
