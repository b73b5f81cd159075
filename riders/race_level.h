// What the riders ask of the race level they ride in. The level manager (race/) answers; the
// riders sit below the race in the layers, so they know it only through this interface.
#pragma once

#include "platform/core/engine.h"

namespace riders {

class RaceLevel {
 public:
  // The rider reached a guidance trigger or the destination: the guidance arrow goes.
  virtual void disableArrow() = 0;

 protected:
  ~RaceLevel() = default;
};

// The race level of the loaded scenes (the first active one), as the behaviour it is, or null
// outside a race: the riders' registered `QM`, `questM` and `QuestM` fields hold it.
pf::Behaviour* find_race_level(const pf::Engine& engine);
// The race level among one object's components, or null.
pf::Behaviour* race_level_on(const pf::GameObject& object);
// Tells the level behind one of those fields, if it is still there.
void disable_arrow(const pf::Ref<pf::Behaviour>& level);

}  // namespace riders
