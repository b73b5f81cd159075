// The timed reward: waits that grow by three minutes, the countdown text, one instance for the
// run, damaged saved waits, clock jumps, and the package's prizes that never reach the balance.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "platform/standins/timed_rewards.h"
#include "scenes/rewards_panels.h"
#include "tests/services/game_fixture.h"

using services_test::Game;

namespace {

// The scene builder takes no argument for the wait, so the value travels through this global. It
// must be set before load_scene, because build_timed_scene reads it while the scene is being
// built.
float g_configured = 5;

void build_timed_scene(pf::SceneBuilder& b) {
  TimeReward& r = scenes::build_timed_reward(b, {80, 300});
  r.timeInMinutes = g_configured;
  r.rewardCoins = 50;
}
// Both names build the same scene, so going from the first to the second brings a second
// TimeReward for the single-instance rule to deal with.
PF_SCENE("RewardsTestTimed", build_timed_scene);
PF_SCENE("RewardsTestOther", build_timed_scene);

struct TimedGame : Game {
  TimeReward* reward = nullptr;
  explicit TimedGame(float configured = 5) {
    g_configured = configured;
    eng.load_scene("RewardsTestTimed");
    frames(2);
    reward = eng.kept<TimeReward>().get();
  }
  int balance() { return keys::TotalScore.get(prefs()); }
  bool claimable() { return reward->claimButtom->interactable; }
};

TEST(TimeReward, WaitsGrowByThreeMinutesPerClaim) {
  TimedGame g(5);
  ASSERT_NE(g.reward, nullptr);
  int paid = 0;
  for (int wait : {5, 8, 11, 14}) {
    SCOPED_TRACE(wait);
    // The first round checks at 298 s, still closed, and then at 301 s, open. The next wait counts
    // from the claim, so the second round checks at 478 s and 481 s after it.
    g.run(wait * 60 - 2);
    EXPECT_FALSE(g.claimable());
    g.reward->ClaimReward();  // too early: nothing
    EXPECT_EQ(g.balance(), paid);
    g.run(3);
    EXPECT_TRUE(g.claimable());
    EXPECT_EQ(g.reward->displayText->text, "Claim 50 coins: \u27a0");
    g.reward->ClaimReward();
    paid += 50;
    EXPECT_EQ(g.balance(), paid);
    EXPECT_EQ(g.reward->coins->text, std::to_string(paid));
    EXPECT_TRUE(g.reward->claimimage->active_self());
    // The longer wait is saved at the claim itself: 8 after the first, 17 after the last.
    EXPECT_EQ(keys::timerewardtime.get(g.prefs()), wait + 3);
    g.reward->ClaimReward();  // at once again: nothing
    EXPECT_EQ(g.balance(), paid);
    g.frames(1);
  }
}

TEST(TimeReward, ConfiguredWaitIsTruncatedAndTheTextShowsMinutesAndSeconds) {
  TimedGame g(2.5f);
  EXPECT_FLOAT_EQ(g.reward->timeInMinutes, 2);
  // Seconds carry no leading zero, so a full two minutes reads "2 : 0".
  EXPECT_EQ(g.reward->displayText->text, "Time Remains 2 : 0");
  g.run(1);
  EXPECT_EQ(g.reward->displayText->text, "Time Remains 1 : 59");
}

// A launch on a data folder: the engine goes with the scope, the folder stays.
struct Launch {
  pf::Engine eng;
  // `at`: the wall clock at launch (a later launch comes later: an earlier clock is one set back).
  Launch(const services_test::TempDir& dir, float configured, const char* at = "2026-01-01T09:00:00")
      : eng(pf::EngineConfig{dir.path.string()}) {
    int64_t t = 0;
    pf::WallClock::parse(at, t);
    eng.clock().set_simulated(t);
    g_configured = configured;
    eng.load_scene("RewardsTestTimed");
    for (int i = 0; i < 2; ++i) eng.frame(services_test::kFrame);
  }
  ~Launch() = default;
  void run(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) eng.frame(services_test::kFrame);
  }
  TimeReward& reward() { return *eng.kept<TimeReward>(); }
};

TEST(TimeReward, EveryLaunchStartsAFullWaitOfTheSavedLength) {
  services_test::TempDir dir;
  {
    Launch first(dir, 5);
    keys::timerewardtime.set(first.eng.prefs(), 65);
    first.run(30);
  }
  Launch second(dir, 5, "2026-01-01T10:00:00");
  EXPECT_FLOAT_EQ(second.reward().timeInMinutes, 65);
  // An hour and five minutes ahead shows only its minutes and seconds.
  EXPECT_EQ(second.reward().displayText->text, "Time Remains 5 : 0");
  second.run(65 * 60 + 1);
  EXPECT_TRUE(second.reward().claimButtom->interactable);
}

// A saved wait of 0 or below (no claim writes one) is one claim at once, then the usual +3.
TEST(TimeReward, DamagedSavedWaitsStaySane) {
  for (int saved : {0, -1, -1000, INT_MIN}) {
    SCOPED_TRACE(saved);
    services_test::TempDir dir;
    {
      // This engine lives only for the block, so it is gone before Launch opens the same folder.
      pf::Engine e(pf::EngineConfig{dir.path.string()});
      keys::timerewardtime.set(e.prefs(), saved);
    }
    Launch l(dir, 5);
    l.eng.frame(services_test::kFrame);
    EXPECT_TRUE(l.reward().claimButtom->interactable);
    // Of the three claims only the first pays. The saved 3 shows that a negative wait counts as 0
    // before the growth: -1000 becomes 3, not -997.
    l.reward().ClaimReward();
    l.reward().ClaimReward();
    l.eng.frame(services_test::kFrame);
    l.reward().ClaimReward();
    EXPECT_EQ(keys::TotalScore.get(l.eng.prefs()), 50);
    EXPECT_EQ(keys::timerewardtime.get(l.eng.prefs()), 3);
  }
  services_test::TempDir dir;
  {
    pf::Engine e(pf::EngineConfig{dir.path.string()});
    keys::timerewardtime.set(e.prefs(), INT_MAX);
    keys::TotalScore.set(e.prefs(), INT_MAX - 10);
  }
  Launch l(dir, 5);
  // The factor is widened to 64 bits because INT_MAX * 61 is about 131 billion. At 61 seconds a
  // minute the jump clears the whole wait with room to spare.
  l.eng.clock().set_simulated(l.eng.clock().now() + int64_t{INT_MAX} * 61);
  l.eng.frame(services_test::kFrame);
  l.reward().ClaimReward();
  EXPECT_EQ(keys::TotalScore.get(l.eng.prefs()), INT_MAX);  // saturates, never wraps
  EXPECT_EQ(keys::timerewardtime.get(l.eng.prefs()), INT_MAX);
}

TEST(TimeReward, ClockJumpsNeverPayOneWaitTwice) {
  for (const char* to : {"2025-12-22T09:00:00", "1970-01-01T00:00:00", "2026-01-11T09:00:00", "2100-01-01T00:00:00"}) {
    SCOPED_TRACE(to);
    TimedGame g(5);
    g.run(5 * 60 + 1);
    g.reward->ClaimReward();
    int64_t t = 0;
    pf::WallClock::parse(to, t);
    g.eng.clock().set_simulated(t);
    g.frames(1);
    // Two claims follow the jump at once. A forward jump ends the second wait and pays one of
    // them, giving 100 and not 150; a backward jump pays neither.
    g.reward->ClaimReward();
    g.reward->ClaimReward();
    g.frames(1);
    const std::string& text = g.reward->displayText->text;
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
    bool forward = t > 1767258000;  // later than the start of the test
    EXPECT_EQ(g.balance(), forward ? 100 : 50);
  }
}

// Stories of a wall clock moved around claims, each step a move, a frame and a claim tried.
// Forward only the waits are 5, 8, 11 minutes as always; set back and forward again no wait
// is paid twice; after a visit to 2100 the wait ends at most a day and a wait later.
TEST(TimeReward, ClockStoriesPayEachWaitOnceAndLockNothingForYears) {
  struct Step {
    int64_t by;  // the clock's move, seconds
    bool pays;
  };
  constexpr int64_t kMinute = 60, kHour = 3600;
  constexpr int64_t kTo2100 = 4102444800 - 1767258000;
  struct Story {
    const char* what;
    std::vector<Step> steps;
  };
  const Story stories[] = {
      {"forward only", {{5 * kMinute, true}, {7 * kMinute, false}, {kMinute, true}, {11 * kMinute, true}}},
      {"to 2100 and back",
       {{5 * kMinute, true}, {kTo2100, true}, {-kTo2100, false}, {12 * kHour, false}, {12 * kHour, false},
        {11 * kMinute, true}}},
      {"back during the wait, then forward",
       {{5 * kMinute, true}, {-kHour, false}, {kHour, false}, {7 * kMinute, false}, {kMinute, true}}},
      {"back to 1970 and forward again",
       {{5 * kMinute, true}, {-1767258000, false}, {1767258000, false}, {8 * kMinute, true}}},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.what);
    TimedGame g(5);
    int step = 0;
    for (const Step& s : story.steps) {
      SCOPED_TRACE("step " + std::to_string(step++));
      g.eng.clock().set_simulated(g.eng.clock().now() + s.by);
      g.frames(1);
      EXPECT_EQ(g.claimable(), s.pays);
      const int before = g.balance();
      g.reward->ClaimReward();
      EXPECT_EQ(g.balance() > before, s.pays);
      g.frames(1);
      const std::string& text = g.reward->displayText->text;
      EXPECT_EQ(text.find('-'), std::string::npos) << text;
    }
  }
}

TEST(TimeReward, OneInstanceForTheRunAndThePanelOnlyOnTheMainMenu) {
  TimedGame g(5);
  TimeReward* first = g.reward;
  EXPECT_FALSE(first->timeRewardPanel->active_self());  // this scene is not "MainMenu"
  g.run(60);
  g.eng.load_scene("RewardsTestOther");
  g.frames(2);
  EXPECT_EQ(g.eng.kept<TimeReward>().get(), first);
  int copies = 0;
  for (pf::Scene* s : g.eng.loaded_scenes())
    for (auto& o : s->objects())
      if (o->get<TimeReward>()) ++copies;
  EXPECT_EQ(copies, 1);
  g.run(4 * 60 + 1);  // the wait ran on through the scene change
  EXPECT_TRUE(first->claimButtom->interactable);
}

TEST(TimeReward, PackagePrizesAddUpAndNeverReachTheBalance) {
  TimedGame g(5);
  auto& pkg = g.eng.package<pf::TimedRewardsPackage>();
  ASSERT_TRUE(pkg.claim(1));
  ASSERT_TRUE(pkg.claim(3));
  EXPECT_FALSE(pkg.claim(99));
  EXPECT_FALSE(pkg.claim(-1));
  // Prizes add up under their own key, and the refused indexes 99 and -1 leave no trace in the
  // sum.
  EXPECT_EQ(keys::MY_REWARD_KEY.get(g.prefs()), pkg.prize(1)->amount + pkg.prize(3)->amount);
  EXPECT_EQ(g.balance(), 0);
  // Disabled, the listener hears nothing.
  g.eng.find_of_type<IntegrationTimedRewards>()->set_enabled(false);
  int before = keys::MY_REWARD_KEY.get(g.prefs());
  pkg.claim(0);
  EXPECT_EQ(keys::MY_REWARD_KEY.get(g.prefs()), before);
  // One below the maximum, so a prize larger than 1 would wrap if the sum were not capped.
  keys::MY_REWARD_KEY.set(g.prefs(), INT_MAX - 1);
  g.eng.find_of_type<IntegrationTimedRewards>()->set_enabled(true);
  pkg.claim(2);
  EXPECT_EQ(keys::MY_REWARD_KEY.get(g.prefs()), INT_MAX);
}

}  // namespace
