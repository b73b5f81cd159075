// The air of an environment: its fog and ambient light, put into the scene's render settings
// whenever the environment is switched on, so the city's haze, the desert's heat and the
// snow's white-out come and go with their scenery.
#pragma once

#include "platform/core/engine.h"

class EnvironmentLook : public pf::Behaviour {
  PF_BEHAVIOUR(EnvironmentLook)

 public:
  pf::Vec3 fogColor{0.7f, 0.75f, 0.8f};  // red, green, blue, 0 to 1
  float fogStart = 60;
  float fogEnd = 420;
  pf::Vec3 ambient{0.35f, 0.35f, 0.4f};
  void on_enable() override;
};
