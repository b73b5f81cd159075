#include "frontend/clprogress.h"

#include "frontend/mainmenu.h"
#include "platform/store/settings_store.h"
#include "frame/saved_keys.h"

namespace {

// QuestManager.M, the won Horse level's position, read by name: the front end sits below the
// race in the layers and does not include its headers.
int won_horse_position() {
  const pf::ClassInfo* qm = pf::ClassRegistry::instance().find("QuestManager");
  const pf::FieldInfo* m = qm ? qm->field("M") : nullptr;
  if (!m || !m->is_static) return 0;
  pf::Value v = m->get(nullptr);
  const int* i = v.as<int>();
  return i ? *i : 0;
}

}  // namespace

void CLProgress::updateLevel() {
  auto& prefs = engine().prefs();
  if (mainmenu::choice == 0) {
    // The table index against a button position, as saved: from index 25 on every win unlocks.
    if (keys::Quest.get(prefs) >= keys::Bike.get(prefs)) keys::Bike.add(prefs, 1);
  } else {
    if (won_horse_position() >= keys::horse.get(prefs)) keys::horse.add(prefs, 1);
  }
}

PF_REGISTER(CLProgress) { c.op("updateLevel", &CLProgress::updateLevel); }
