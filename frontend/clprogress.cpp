#include "frontend/clprogress.h"

#include "frontend/mainmenu.h"
#include "platform/store/settings_store.h"
#include "race/quest_manager.h"
#include "race/race_keys.h"

void CLProgress::updateLevel() {
  auto& prefs = engine().prefs();
  if (mainmenu::choice == 0) {
    // The table index against a button position, as saved: from index 25 on every win unlocks.
    if (prefs.get_int(race_keys::Quest) >= prefs.get_int(race_keys::Bike)) prefs.add_int(race_keys::Bike, 1);
  } else {
    if (QuestManager::M >= prefs.get_int(race_keys::horse)) prefs.add_int(race_keys::horse, 1);
  }
}

PF_REGISTER(CLProgress) { c.op("updateLevel", &CLProgress::updateLevel); }
