#include "riders/race_level.h"

namespace riders {

pf::Behaviour* find_race_level(const pf::Engine& engine) {
  return dynamic_cast<pf::Behaviour*>(engine.find_of_type<RaceLevel>());
}

pf::Behaviour* race_level_on(const pf::GameObject& object) {
  return dynamic_cast<pf::Behaviour*>(object.get<RaceLevel>());
}

void disable_arrow(const pf::Ref<pf::Behaviour>& level) {
  if (auto* l = dynamic_cast<RaceLevel*>(level.get())) l->disableArrow();
}

}  // namespace riders
