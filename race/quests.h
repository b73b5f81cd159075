// The level statements and targets the scene fills in, and the small helpers around them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class QuestManager;

// The statements and targets of every level, set in the scene, one entry per level index.
class Quests : public pf::Behaviour {
  PF_BEHAVIOUR(Quests)

 public:
  // One target of a level.
  struct Kill {
    std::string name = "Target Info";  // a label only
    std::string target;
    int amount = 0;
  };
  // One level's record.
  struct AllQuests {
    std::string name = "Quest";  // a label only
    std::string statement;
    bool kill = false, reach = false, eat = false;  // not read by the race
    std::vector<Kill> targets = std::vector<Kill>(5);
  };

  std::vector<AllQuests> allQuests = std::vector<AllQuests>(5);
  std::vector<std::string> targets;
  std::vector<int> Amount;
  std::string quest;   // statement of the level last set up
  std::string action;  // not read

  // Loads the level's statement and targets; false when there is no entry for questId.
  bool setQuest(int questId);
  const std::vector<std::string>& getQuestTarget() const { return targets; }
  const std::vector<int>& getQuestTargetAmount() const { return Amount; }
  const std::string& getStatement() const { return quest; }
};

// Looks after the race's player object and mirrors the level manager's clock.
class QuestProgress : public pf::Behaviour {
  PF_BEHAVIOUR(QuestProgress)

 public:
  pf::ObjRef questPrefab;  // carries the level manager
  std::vector<pf::ObjRef> playerList = std::vector<pf::ObjRef>(3);
  pf::ObjRef player;
  pf::ObjRef RotCam;
  bool startFollow = true;
  double time = 100;

  void start() override;
  void update() override;

  void startQuest(int questId);
  int GetQuestID() const;
  double getTime() const { return time; }

 private:
  QuestManager* manager() const;
};

// A button or animation event of the scene can count one "Success" target with this.
class TriggerOtherObjects : public pf::Behaviour {
  PF_BEHAVIOUR(TriggerOtherObjects)

 public:
  pf::Ref<QuestManager> qm;

  void start() override;
  void Success();
};
