// Every player action that saves several keys saves them in one commit of the store, so a kill
// between two of its writes cannot leave half of it (a rider owned and not paid for, a level
// advanced without its coins). Each action runs on the real scene that offers it; the store's
// log must gain exactly one commit, and the keys must show the action happened.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "frontend/gameplay.h"
#include "frontend/mainmenu.h"
#include "platform/store/write_ahead_log.h"
#include "race/quest_manager.h"
#include "rewards/daily_reward.h"
#include "rewards/time_reward.h"
#include "tests/services/game_fixture.h"

using services_test::Game;

namespace {

struct ActionCase {
  const char* what;
  const char* scene;
  std::function<void(Game&)> before;   // saved keys the action needs, set before the scene loads
  std::function<void(Game&)> prepare;  // after the scene has loaded, not counted
  std::function<void(Game&)> act;      // counted
  std::function<void(Game&)> check;  // what the action saved
};

void next_frame(Game& g) { g.frames(1); }

// Commits in the store's write-ahead log, as SQLite would recover them after a kill.
int commits(Game& g) { return pf::read_write_ahead_log(g.prefs().path() + "-wal").commits; }

template <class T>
T& find(Game& g) {
  T* t = g.eng.find_of_type<T>();
  if (!t) throw std::runtime_error("no such behaviour in the scene");
  return *t;
}

void in_race(Game& g, int level) {
  keys::Tutorial.set(g.prefs(), 1);
  keys::Mode.set(g.prefs(), 0);
  keys::Quest.set(g.prefs(), level);
  keys::TotalScore.set(g.prefs(), 500);
}

const std::vector<ActionCase>& cases() {
  static const std::vector<ActionCase> all = {
      {"garage: rider bought", "InAppPurchase", [](Game& g) { keys::TotalScore.set(g.prefs(), 5000); }, nullptr,
       [](Game& g) {
         auto& x = find<gameplay>(g);
         x.nextteam();
         x.BUYCAR();
       },
       [](Game& g) {
         EXPECT_EQ(keys::car1.get(g.prefs()), 1);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 3000);
       }},
      {"garage: skin bought", "InAppPurchase", [](Game& g) { keys::TotalScore.set(g.prefs(), 5000); }, nullptr,
       [](Game& g) {
         RunState::of(g.eng).HelmetNumber = 2;
         find<gameplay>(g).BUyHelmat();
       },
       [](Game& g) {
         EXPECT_EQ(keys::BikeTwoMaterial.get(g.prefs()), 1);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 4600);
       }},
      {"calendar: first claim", "MainMenu", nullptr, nullptr, [](Game& g) { find<DailyRewardManage>(g).AvailDailyReward(); },
       [](Game& g) {
         EXPECT_EQ(keys::Days.get(g.prefs()), 1);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 100);
         EXPECT_EQ(keys::day.get(g.prefs()), 2);
       }},
      {"calendar: seventh claim", "MainMenu",
       [](Game& g) {
         keys::Days.set(g.prefs(), 6);
         keys::year.set(g.prefs(), 2025);
    keys::month.set(g.prefs(), 1);
    keys::day.set(g.prefs(), 1);
       }, nullptr,
       [](Game& g) { find<DailyRewardManage>(g).AvailDailyReward(); },
       [](Game& g) {
         EXPECT_FALSE(keys::Days.has(g.prefs()));
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 1000);
         EXPECT_EQ(keys::year.get(g.prefs()), 2026);
       }},
      {"timed reward claimed", "MainMenu", nullptr, nullptr,
       [](Game& g) {
         auto& t = find<TimeReward>(g);
         t.targetTime = 0;
         t.ClaimReward();
       },
       [](Game& g) {
         EXPECT_GT(keys::timerewardtime.get(g.prefs()), 0);
         EXPECT_GT(keys::TotalScore.get(g.prefs()), 0);
       }},
      {"menu: third coin video credited", "MainMenu",
       [](Game& g) {
         keys::watchv.set(g.prefs(), 2);
       },
       [](Game& g) { keys::WatchYes.set(g.prefs(), 1); }, next_frame,
       [](Game& g) {
         EXPECT_EQ(keys::WatchYes.get(g.prefs()), 0);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 100);
         EXPECT_EQ(keys::watchv.get(g.prefs()), 3);
         EXPECT_EQ(keys::watchtime.get(g.prefs()), 1);
         EXPECT_FALSE(keys::Firstdate.get(g.prefs()).empty());
       }},
      {"garage: coin video credited", "InAppPurchase", nullptr,
       [](Game& g) { keys::WatchYes.set(g.prefs(), 1); }, next_frame,
       [](Game& g) {
         EXPECT_EQ(keys::WatchYes.get(g.prefs()), 0);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 50);
         EXPECT_EQ(keys::watchv.get(g.prefs()), 1);
       }},
      {"menu: coin video wait over", "MainMenu", nullptr,
       [](Game& g) {
         keys::watchv.set(g.prefs(), 3);
         keys::watchtime.set(g.prefs(), 1);
         keys::Firstdate.set(g.prefs(), "2026-01-01T08:00:00");
       },
       next_frame,
       [](Game& g) {
         EXPECT_EQ(keys::watchv.get(g.prefs()), 0);
         EXPECT_EQ(keys::watchtime.get(g.prefs()), 0);
         EXPECT_EQ(keys::Firstdate.get(g.prefs()), "");
       }},
      {"menu: progress reset", "MainMenu",
       [](Game& g) {
         keys::TotalScore.set(g.prefs(), 900);
         keys::Bike.set(g.prefs(), 4);
         keys::horse.set(g.prefs(), 2);
       }, nullptr,
       [](Game& g) { find<mainmenu>(g).Reset(); },
       [](Game& g) {
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 0);
         EXPECT_EQ(keys::Bike.get(g.prefs()), 0);
         EXPECT_EQ(keys::horse.get(g.prefs()), 0);
       }},
      {"race: Next", "Race", [](Game& g) { in_race(g, 3); }, nullptr, [](Game& g) { find<QuestManager>(g).rules.startNext(); },
       [](Game& g) {
         EXPECT_EQ(keys::Quest.get(g.prefs()), 4);
         EXPECT_EQ(keys::Bike.get(g.prefs()), 1);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 600);
       }},
      {"race: skip", "Race", [](Game& g) { in_race(g, 0); }, nullptr, [](Game& g) { find<QuestManager>(g).rules.SkipLevel(); },
       [](Game& g) {
         EXPECT_EQ(keys::Quest.get(g.prefs()), 1);
         EXPECT_EQ(keys::Bike.get(g.prefs()), 1);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 600);
       }},
      {"race: home after a win", "Race", [](Game& g) { in_race(g, 2); }, nullptr,
       [](Game& g) { find<QuestManager>(g).rules.HomeSuccess(); },
       [](Game& g) {
         EXPECT_EQ(keys::Quest.get(g.prefs()), 3);
         EXPECT_EQ(keys::TotalScore.get(g.prefs()), 600);
       }},
      {"race: double coins", "Race", [](Game& g) { in_race(g, 0); }, nullptr,
       [](Game& g) { find<QuestManager>(g).offers.coin2xclicked(); },
       [](Game& g) { EXPECT_EQ(keys::TotalScore.get(g.prefs()), 600); }},
  };
  return all;
}

TEST(SavedActions, EachActionSavesInOneCommit) {
  for (const ActionCase& c : cases()) {
    SCOPED_TRACE(c.what);
    Game g;
    if (c.before) c.before(g);
    g.eng.start(c.scene);
    g.frames(2);
    if (c.prepare) c.prepare(g);
    const int before = commits(g);
    c.act(g);
    EXPECT_EQ(commits(g) - before, 1);
    c.check(g);
  }
}

}  // namespace
