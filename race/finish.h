// The finish triggers: each records who arrived and asks the level manager to judge. And what
// a won race comes to, for the success box: the time, the coins and close calls taken, the place.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

class QuestManager;
class Fadeinout;

class AiFinish : public pf::Behaviour {
  PF_BEHAVIOUR(AiFinish)

 public:
  pf::Ref<QuestManager> Qm;
  pf::Ref<Fadeinout> fade;  // the scene's white fade

  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};

class CheckPlayer : public pf::Behaviour {
  PF_BEHAVIOUR(CheckPlayer)

 public:
  pf::Ref<QuestManager> Qm;

  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};

// A won race's figures, taken as the win ends the race clock (before the race's counters go
// back to 0).
struct RaceResult {
  bool won = false;
  int hundredths = 0;  // the race clock's time, as the level's time limit less the time left
  int coins = 0;       // coins and close calls taken in this race
  int close_calls = 0;
  int place = 0;       // 1 for the first over the finish
  bool new_best = false;  // the time beat the level's saved best (or it had none)
};

// Seconds the race clock has used of the level's limit; 0 for an index outside the table.
float clock_used(const QuestManager& qm);

// The win ending the running race: its figures into the level manager's result, and its time
// kept as the level's best when it is one. A race whose clock no longer runs records nothing.
void record_win(QuestManager& qm);

// "1st", "2nd", "3rd", "4th", ... "11th", ... "21st".
std::string place_text(int place);

// On the success box's row of figures: fills them in from the level manager's result each time
// the box opens ("-" for a box opened without a win).
class SuccessStats : public pf::Behaviour {
  PF_BEHAVIOUR(SuccessStats)

 public:
  pf::Ref<pf::Text> Time, Coins, CloseCalls, Place;
  pf::ObjRef NewBest;  // the new best's tag

  void on_enable() override;
};
