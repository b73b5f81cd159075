// The race scene builds whole only the level it is loaded for, and that level's environment.
// Every other level keeps what the level manager's lists name — its model, start point,
// opponents' group, finish point and cut-scene camera places — with nothing under it to draw,
// touch or ride.
#include <gtest/gtest.h>

#include <string>

#include "frame/run_state.h"
#include "platform/physics/physics.h"
#include "race/cutscenes.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "race/roster.h"
#include "race/scenery_sets.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

struct Held {
  size_t renderers = 0, colliders = 0;
};

Held held_under(const pf::GameObject& o) {
  Held h{o.get_all<pf::MeshRenderer>().size(), o.get_all<pf::Collider>().size()};
  for (const pf::GameObject* c : o.children()) {
    Held k = held_under(*c);
    h.renderers += k.renderers;
    h.colliders += k.colliders;
  }
  return h;
}

TEST(RaceRiddenLevel, OnlyTheLoadedLevelAndItsEnvironmentAreWhole) {
  const struct {
    int choice;
    const char* level_key;
    int level;
  } cases[] = {{0, "Quest", 0}, {0, "Quest", 2}, {1, "Quest1", 8}, {1, "Quest1", 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Game g;
    RunState::of(g.eng).choice = c.choice;
    g.prefs().set_int(c.level_key, c.level);
    g.prefs().set_int("Tutorial", 1);
    g.prefs().set_int("Tutorial2", 1);
    g.eng.start("Race");
    g.frames(2);
    auto* qm = g.eng.find_of_type<QuestManager>();
    auto* roster = g.eng.find_of_type<dogsactive>();
    auto* sets = g.eng.find_of_type<OnoffObjects>();
    auto* cuts = g.eng.find_of_type<LevelCutScenes>();
    ASSERT_TRUE(qm && roster && sets && cuts);
    ASSERT_EQ(qm->rules.CutsceneModel.size(), static_cast<size_t>(levels::kLevelCount));
    ASSERT_EQ(qm->lineup.zonePositions.size(), static_cast<size_t>(levels::kLevelCount));
    ASSERT_EQ(qm->lineup.ZoneEnemies.size(), static_cast<size_t>(levels::kLevelCount));
    ASSERT_EQ(roster->finishpoint.size(), static_cast<size_t>(levels::kLevelCount));

    for (int i = 0; i < levels::kLevelCount; ++i) {
      SCOPED_TRACE("index " + std::to_string(i));
      const auto k = static_cast<size_t>(i);
      const pf::GameObject* model = qm->rules.CutsceneModel[k].get();
      const pf::GameObject* group = qm->lineup.ZoneEnemies[k].get();
      ASSERT_TRUE(model && group && qm->lineup.zonePositions[k] && roster->finishpoint[k]);
      EXPECT_EQ(qm->lineup.zonePositions[k]->parent(), model);
      EXPECT_EQ(cuts->CutSceneLevel[k].CameraPositions.size(), 2u);
      const Held h = held_under(*model);
      if (i == c.level) {
        EXPECT_GT(h.renderers, 100u);
        EXPECT_GT(h.colliders, 20u);
        EXPECT_EQ(group->children().size(), static_cast<size_t>(levels::row(i)->opponents));
      } else {
        EXPECT_EQ(h.renderers, 0u);
        EXPECT_EQ(h.colliders, 0u);
        EXPECT_TRUE(group->children().empty());
      }
    }
    const auto ridden = static_cast<size_t>(levels::row(c.level)->environment);
    for (size_t s = 0; s < sets->SetEnv.size(); ++s) {
      ASSERT_FALSE(sets->SetEnv[s].Objects.empty());
      const Held h = held_under(*sets->SetEnv[s].Objects[0]);
      EXPECT_EQ(h.renderers > 0, s == ridden) << "environment " << s;
      EXPECT_EQ(sets->SetEnv[s].Objects[0]->active_self(), s == ridden) << "environment " << s;
    }
  }
}

// After the last level the saved index is past the table: the scene still loads, with every
// level light, and shows the game's end.
TEST(RaceRiddenLevel, PastTheLastLevelEveryLevelIsLight) {
  Game g;
  g.prefs().set_int("Quest", levels::kLevelCount);
  g.prefs().set_int("Tutorial", 1);
  g.prefs().set_int("Tutorial2", 1);
  g.eng.start("Race");
  g.frames(2);
  auto* qm = g.eng.find_of_type<QuestManager>();
  ASSERT_NE(qm, nullptr);
  ASSERT_EQ(qm->rules.CutsceneModel.size(), static_cast<size_t>(levels::kLevelCount));
  for (const auto& m : qm->rules.CutsceneModel) {
    ASSERT_NE(m.get(), nullptr);
    EXPECT_EQ(held_under(*m).renderers, 0u);
    EXPECT_FALSE(m->active_self());
  }
}

}  // namespace
