// The garage's selection: which rider and which skins the player picked. The race scenes
// read these class-wide values when they set up the player's rider.
#pragma once

#include "platform/core/engine.h"

class gameplay : public pf::Behaviour {
  PF_BEHAVIOUR(gameplay)

 public:
  inline static int count = 0;              // chosen rider of the current mode, 0 to 2
  inline static int HelmetNumber = 0;       // chosen bike-rider skin, 0 (default look) to 5
  inline static int HorseHelmatNumber = 0;  // chosen horse skin, 0 (default look) to 3
};
