#include "race/quests.h"

#include "race/quest_manager.h"

bool Quests::setQuest(int questId) {
  // An id outside 0 to allQuests.size() - 1 leaves the previously loaded statement, targets and
  // amounts in place.
  if (questId < 0 || static_cast<size_t>(questId) >= allQuests.size()) {
    engine().log("No further quests are added !");
    return false;
  }
  const AllQuests& entry = allQuests[static_cast<size_t>(questId)];
  quest = entry.statement;
  // Both lists take the entry's length, so they share an index: loading 2 targets after 5 leaves 2
  // in each.
  targets.assign(entry.targets.size(), {});
  Amount.assign(entry.targets.size(), 0);
  for (size_t i = 0; i < entry.targets.size(); ++i) {
    targets[i] = entry.targets[i].target;
    Amount[i] = entry.targets[i].amount;
  }
  return true;
}

PF_REGISTER(Quests) {
  c.field("targets", &Quests::targets)
      .field("Amount", &Quests::Amount)
      .field("quest", &Quests::quest)
      .field("action", &Quests::action);
}

// ---------------------------------------------------------------- QuestProgress

void QuestProgress::start() { engine().set_time_scale(1); }

QuestManager* QuestProgress::manager() const {
  return questPrefab ? questPrefab->get<QuestManager>() : nullptr;
}

void QuestProgress::update() {
  // The level manager's clock is its time left.
  if (QuestManager* qm = manager()) time = qm->rules.Timeleft;
  if (!player) {
    for (auto& candidate : playerList)
      if (candidate && candidate->active_in_hierarchy()) player = candidate;
  }
  if (player && !RotCam) RotCam = player->find_child("RotCam");
  if (RotCam) RotCam->set_active(false);
}

void QuestProgress::startQuest(int questId) {
  if (QuestManager* qm = manager()) qm->rules.getQuest(questId);
}

int QuestProgress::GetQuestID() const {
  QuestManager* qm = manager();
  return qm ? qm->rules.questId : 0;
}

PF_REGISTER(QuestProgress) {
  c.field("questPrefab", &QuestProgress::questPrefab)
      .field("playerList", &QuestProgress::playerList)
      .field("player", &QuestProgress::player)
      .field("RotCam", &QuestProgress::RotCam)
      .field("startFollow", &QuestProgress::startFollow)
      .field("time", &QuestProgress::time);
  c.op("startQuest", &QuestProgress::startQuest);
}

// ---------------------------------------------------------------- TriggerOtherObjects

void TriggerOtherObjects::start() { qm = engine().find_of_type<QuestManager>(); }

void TriggerOtherObjects::Success() {
  if (qm && qm->rules.allowGameOver) qm->display.reached("Success");
}

PF_REGISTER(TriggerOtherObjects) {
  c.field("qm", &TriggerOtherObjects::qm);
  c.op("Success", &TriggerOtherObjects::Success);
}
