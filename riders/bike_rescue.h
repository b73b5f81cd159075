// Puts a stuck bike back on its route, as racing games rescue a wedged kart: when its rider
// has held the throttle for `after` seconds and the bike has gone nowhere, it stands again at
// the last waypoint it passed, facing on along the route, at the first spot across the track
// there that is clear of hurdles and walls. Sits on the player's bike beside its controller.
#pragma once

#include "platform/core/engine.h"

class BikeRescue : public pf::Behaviour {
  PF_BEHAVIOUR(BikeRescue)

 public:
  float after = 2;  // seconds of throttle going nowhere
  int rescues = 0;  // how often it has put the bike back, for tests and the curious

  void fixed_update() override;
  // Puts the bike back now (also the driver's way to try it).
  void rescue();
};
