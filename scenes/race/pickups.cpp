#include "scenes/race/pickups.h"

#include "riders/pickups.h"

namespace pickups {

void wire_booster(pf::GameObject& booster, pf::GameObject* booster_button, pf::GameObject* sound) {
  auto* b = booster.get<booster_active>();
  if (!b) return;
  b->booster_btn = booster_button;
  b->Pick_Booster_Sound = sound ? sound->get<pf::AudioSource>() : nullptr;
}

}  // namespace pickups
