// The race's level manager: one behaviour on the race scene's manager object, made of parts
// that each run one mechanism of the race:
//   rules    level start and set-up, the counted start, the clock, the finish judgement,
//            success, game over and progression (race/race_rules.*)
//   display  the clock, counters and boxes, the controls shown and hidden, the info box, the
//            target list and the panels (race/race_display.*)
//   offers   the adverts and the rating request (race/race_offers.*)
//   lineup   the player's rider, the level's opponents, the start gates and the guidance
//            arrows (race/race_lineup.*)
//   cameras  the race camera at the start and after a win, the celebration (race/race_cameras.*)
// Every field and operation of a part is registered under the manager's name
// (`QuestManager.Timeleft`, `QuestManager.StartOk`), as the scenes and the driver know them.
#pragma once

#include "frame/saved_keys.h"
#include "platform/core/engine.h"
#include "race/race_cameras.h"
#include "race/race_display.h"
#include "race/race_lineup.h"
#include "race/race_offers.h"
#include "race/race_rules.h"
#include "riders/race_level.h"

class Quests;
class dogsactive;

class QuestManager : public pf::Behaviour, public riders::RaceLevel {
  PF_BEHAVIOUR(QuestManager)

 public:
  RaceRules rules{*this};
  RaceDisplay display{*this};
  RaceOffers offers{*this};
  RaceLineup lineup{*this};
  RaceCameras cameras{*this};

  // Its class-wide TTT, name and M live in the run's shared state (frame/run_state.h).

  void start() override;
  void update() override;
  // A rider reached a guidance trigger: the current rider's arrow goes.
  void disableArrow() override { lineup.disableArrow(); }

  // The siblings on the manager object that the parts work with; null when absent.
  dogsactive* roster() const;
  Quests* quests() const;
  // The saved level index of the current mode: "Quest" or "Quest1".
  const keys::IntKey& level_key() const;
};
