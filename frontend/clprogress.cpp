#include "frontend/clprogress.h"

#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "platform/store/settings_store.h"
#include "frame/saved_keys.h"

void CLProgress::updateLevel() {
  auto& prefs = engine().prefs();
  if (RunState::of(engine()).choice == 0) {
    // The table index against a button position, as saved: from index 25 on every win unlocks.
    if (keys::Quest.get(prefs) >= keys::Bike.get(prefs)) keys::Bike.add(prefs, 1);
  } else {
    if (RunState::of(engine()).M >= keys::horse.get(prefs)) keys::horse.add(prefs, 1);
  }
}

PF_REGISTER(CLProgress) { c.op("updateLevel", &CLProgress::updateLevel); }
