// The level table, fact by fact for all forty levels: what the level set-up, the race
// display, the finish judgement, the opponents' start and the scene builder read of a level.
// The expected values are the levels as they have always played.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/engine.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "riders/opponents.h"
#include "scenes/race/levels.h"

namespace {

// Which scripts the start sequence switches on, by opponent.
constexpr const char* kLead = "0 patrolling BikeAi";
constexpr const char* kLeadAndPatrol = "0 patrolling BikeAi, 1 patrolling";
constexpr const char* kThreePatrol = "0 patrolling, 1 patrolling, 2 patrolling";
constexpr const char* kTwoRide = "0 patrolling BikeAi, 1 BikeAi";

struct Facts {
  const char* mode;
  float time_limit;
  const char* environment;
  const char* scenery_tag;
  const char* hurdle_set;
  const char* cleared;  // the close-call switch cleared before the hurdle set is chosen
  const char* kind;
  int opponents;
  const char* opponent_start;
  // The race display's boxes: the coin box from the counted start's end or with the controls,
  // its target text, the close-call box and its image.
  const char* boxes;
  bool needs_pickups;    // won only with more than two coins or close calls
  bool leads_to_garage;  // a win that moves on to this index opens the garage
};

// clang-format off
const Facts kLevels[40] = {
  /*  0 */ {"bike", 90, "City", "city", "BikeCity", "", "race", 1, kLead, "coins at start", false, false},
  /*  1 */ {"bike", 180, "City", "City", "BikeCity", "", "race", 2, kLeadAndPatrol, "coins", false, false},
  /*  2 */ {"bike", 180, "Desert", "sand", "BikeDesert", "", "coins", 2, kLeadAndPatrol, "coins+target", true, true},
  /*  3 */ {"bike", 90, "City", "City", "BikeCity", "Bikecall", "close calls", 3, kThreePatrol, "calls+bike", true, false},
  /*  4 */ {"bike", 90, "City", "city", "BikeCity", "", "race", 2, kLeadAndPatrol, "coins at start", false, false},
  /*  5 */ {"horse", 120, "City", "city", "HorseCity", "", "race", 1, kLead, "coins at start", false, false},
  /*  6 */ {"horse", 210, "City", "City", "HorseCity", "", "race", 2, kTwoRide, "coins", false, false},
  /*  7 */ {"horse", 210, "Desert", "sand", "HorseDesert", "", "coins", 2, kTwoRide, "coins+target", true, true},
  /*  8 */ {"horse", 210, "Snow", "snow", "HorseSnow", "Horsecall", "close calls", 2, kTwoRide, "calls+horse", true, false},
  /*  9 */ {"horse", 120, "City", "city", "HorseCity", "", "race", 2, kTwoRide, "coins at start", false, false},
  /* 10 */ {"horse", 210, "City", "City", "HorseCity", "", "race", 1, kLead, "coins", false, false},
  /* 11 */ {"horse", 210, "Desert", "sand", "HorseDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 12 */ {"horse", 210, "Snow", "snow", "HorseSnow", "Horsecall", "close calls", 1, kLead, "calls+horse", true, false},
  /* 13 */ {"horse", 120, "City", "city", "HorseCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 14 */ {"horse", 210, "City", "City", "HorseCity", "", "race", 1, kLead, "coins", false, false},
  /* 15 */ {"horse", 210, "Desert", "sand", "HorseDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 16 */ {"horse", 210, "Snow", "snow", "HorseSnow", "Horsecall", "close calls", 1, kLead, "calls+horse", true, false},
  /* 17 */ {"horse", 120, "City", "city", "HorseCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 18 */ {"horse", 210, "City", "City", "HorseCity", "", "race", 1, kLead, "coins", false, false},
  /* 19 */ {"horse", 210, "Desert", "sand", "HorseDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 20 */ {"horse", 210, "Snow", "snow", "HorseSnow", "Horsecall", "close calls", 1, kLead, "calls", true, false},
  /* 21 */ {"horse", 120, "City", "city", "HorseCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 22 */ {"horse", 210, "City", "City", "HorseCity", "", "race", 1, kLead, "coins", false, false},
  /* 23 */ {"horse", 210, "Desert", "sand", "HorseDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 24 */ {"horse", 210, "Snow", "snow", "HorseSnow", "Horsecall", "close calls", 1, kLead, "calls", true, false},
  /* 25 */ {"bike", 180, "City", "City", "BikeCity", "", "race", 1, kLead, "coins", false, false},
  /* 26 */ {"bike", 180, "Desert", "sand", "BikeDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 27 */ {"bike", 90, "City", "City", "BikeCity", "Bikecall", "close calls", 1, kLead, "calls+bike", true, false},
  /* 28 */ {"bike", 90, "City", "city", "BikeCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 29 */ {"bike", 180, "City", "City", "BikeCity", "", "race", 1, kLead, "coins", false, false},
  /* 30 */ {"bike", 180, "Desert", "sand", "BikeDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 31 */ {"bike", 90, "City", "City", "BikeCity", "Bikecall", "close calls", 1, kLead, "calls+bike", true, false},
  /* 32 */ {"bike", 90, "City", "city", "BikeCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 33 */ {"bike", 180, "City", "City", "BikeCity", "", "race", 1, kLead, "coins", false, false},
  /* 34 */ {"bike", 180, "Desert", "sand", "BikeDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 35 */ {"bike", 90, "City", "City", "BikeCity", "Bikecall", "close calls", 1, kLead, "calls+bike", true, false},
  /* 36 */ {"bike", 90, "City", "city", "BikeCity", "", "race", 1, kLead, "coins at start", false, false},
  /* 37 */ {"bike", 180, "City", "City", "BikeCity", "", "race", 1, kLead, "coins", false, false},
  /* 38 */ {"bike", 180, "Desert", "sand", "BikeDesert", "", "coins", 1, kLead, "coins+target", true, true},
  /* 39 */ {"bike", 90, "City", "City", "BikeCity", "Bikecall", "close calls", 1, kLead, "calls+bike", true, false},
};
// clang-format on

const char* mode_name(levels::Mode m) { return m == levels::Mode::bike ? "bike" : "horse"; }

const char* kind_name(levels::Kind k) {
  switch (k) {
    case levels::Kind::race: return "race";
    case levels::Kind::coins: return "coins";
    case levels::Kind::close_calls: return "close calls";
  }
  return "?";
}

const char* cleared_name(levels::Cleared c) {
  switch (c) {
    case levels::Cleared::none: return "";
    case levels::Cleared::bikecall: return "Bikecall";
    case levels::Cleared::horsecall: return "Horsecall";
  }
  return "?";
}

// The boxes the display shows for an index, in the words of the table above.
std::string boxes_of(int i) {
  std::string s;
  if (levels::coin_box_at_start(i)) s += "coins at start";
  if (levels::coin_box_with_controls(i)) s += "coins";
  if (levels::coin_target_text(i)) s += "+target";
  if (levels::close_call_box(i)) s += "calls";
  if (levels::close_call_bike_image(i)) s += "+bike";
  if (levels::close_call_horse_image(i)) s += "+horse";
  return s;
}

// A level manager whose every level has three opponents carrying both scripts, switched off;
// the start sequence's opponent step for one index, and what it switched on.
std::string opponents_started(int index) {
  pf::Engine eng;
  pf::GameObject& manager = eng.create_object("Manager");
  auto& qm = manager.add<QuestManager>();
  qm.set_enabled(false);
  for (int i = 0; i < 40; ++i) {
    pf::GameObject& group = eng.create_object("Zone" + std::to_string(i));
    for (int k = 0; k < 3; ++k) {
      pf::GameObject& rider = eng.create_object("Opponent" + std::to_string(k), &group);
      rider.add<patrolling>().set_enabled(false);
      rider.add<BikeAi>().set_enabled(false);
    }
    qm.lineup.ZoneEnemies.push_back(&group);
  }
  qm.rules.levelno = index;
  qm.lineup.AllowEnemy();
  std::string out;
  for (const pf::ObjRef& group : qm.lineup.ZoneEnemies)
    for (size_t k = 0; k < 3; ++k) {
      pf::GameObject* rider = group->child(k);
      bool patrols = rider->get<patrolling>()->enabled(), rides = rider->get<BikeAi>()->enabled();
      if (group->name() != "Zone" + std::to_string(index)) {
        if (patrols || rides) return "another level's opponent started";
        continue;
      }
      if (!patrols && !rides) continue;
      if (!out.empty()) out += ", ";
      out += std::to_string(k);
      if (patrols) out += " patrolling";
      if (rides) out += " BikeAi";
    }
  return out;
}

TEST(LevelTable, EveryLevelHasItsFacts) {
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const Facts& want = kLevels[i];
    const levels::LevelRow* row = levels::row(i);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(mode_name(row->mode), want.mode);
    EXPECT_FLOAT_EQ(row->time_limit, want.time_limit);
    EXPECT_EQ(levels::env_name(row->environment), want.environment);
    EXPECT_EQ(row->scenery_tag, want.scenery_tag);
    EXPECT_EQ(row->hurdle_set, want.hurdle_set);
    EXPECT_STREQ(cleared_name(row->cleared), want.cleared);
    EXPECT_STREQ(kind_name(row->kind), want.kind);
    EXPECT_EQ(row->opponents, want.opponents);
    EXPECT_EQ(opponents_started(i), want.opponent_start);
    EXPECT_EQ(boxes_of(i), want.boxes);
    EXPECT_EQ(levels::needs_pickups(i), want.needs_pickups);
    EXPECT_EQ(levels::leads_to_garage(i), want.leads_to_garage);
  }
}

TEST(LevelTable, TheSceneBuildsEveryLevelOfTheTable) {
  ASSERT_EQ(race::levels().size(), 40u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const race::LevelData& lv = race::levels()[static_cast<size_t>(i)];
    EXPECT_EQ(lv.index, i);
    EXPECT_EQ(&lv.row(), levels::row(i));
  }
}

TEST(LevelTable, IndicesOutsideTheTableHaveNoFacts) {
  for (int i : {INT_MIN, -1, 40, 41, INT_MAX}) {
    SCOPED_TRACE("index " + std::to_string(i));
    EXPECT_EQ(levels::row(i), nullptr);
    EXPECT_EQ(boxes_of(i), "");
    EXPECT_FALSE(levels::needs_pickups(i));
    EXPECT_FALSE(levels::leads_to_garage(i));
    EXPECT_EQ(opponents_started(i), "");
  }
}

}  // namespace
