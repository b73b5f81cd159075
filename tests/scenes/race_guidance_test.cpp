// The guidance arrows of the race scene: one per rider index over that rider's model, pointing
// at the set-up level's finish; setting the level up takes the current rider's away, so none
// shows in the race.
#include <gtest/gtest.h>

#include "frame/run_state.h"
#include "race/quest_manager.h"
#include "race/roster.h"
#include "riders/follow_cameras.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

TEST(RaceGuidance, EachRiderHasAnArrowAtTheFinishAndNoneShowsInTheRace) {
  const struct {
    int choice, count;
    const char* level_key;
    int level;
  } cases[] = {{0, 0, "Quest", 2}, {0, 2, "Quest", 27}, {1, 1, "Quest1", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE("choice " + std::to_string(c.choice) + " rider " + std::to_string(c.count));
    Game g;
    RunState::of(g.eng).choice = c.choice;
    RunState::of(g.eng).count = c.count;
    g.prefs().set_int(c.level_key, c.level);
    g.prefs().set_int("Tutorial", 1);  // tutorials seen: the level is set up when the race starts
    g.prefs().set_int("Tutorial2", 1);
    g.eng.start("Race");
    g.frames(2);
    auto* qm = g.eng.find_of_type<QuestManager>();
    auto* roster = g.eng.find_of_type<dogsactive>();
    ASSERT_TRUE(qm && roster);
    ASSERT_EQ(qm->lineup.arrow.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      pf::GameObject* a = qm->lineup.arrow[i].get();
      ASSERT_NE(a, nullptr) << i;
      const pf::GameObject* rider = c.choice ? roster->models[i].get() : roster->BikeModels[i].get();
      EXPECT_EQ(a->parent(), rider) << i;
      ASSERT_NE(a->get<arrow>(), nullptr) << i;
      EXPECT_EQ(a->get<arrow>()->destination.get(), roster->finishpoint[static_cast<size_t>(c.level)].get()) << i;
      EXPECT_FALSE(a->active_in_hierarchy()) << i;
    }
    EXPECT_FALSE(qm->lineup.arrow[static_cast<size_t>(c.count)]->active_self()) << "the set-up takes the rider's own away";
  }
}

}  // namespace
