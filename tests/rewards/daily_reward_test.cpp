// The seven-day calendar on its real panel: first run, the cycle and its seventh claim, claims
// during the wait, damaged saved keys and a wall clock that jumps.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "rewards/local_time.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_kit.h"
#include "tests/services/game_fixture.h"

using services_test::Game;

namespace {

void build_calendar_scene(pf::SceneBuilder& b) {
  pf::GameObject& canvas = kit::canvas(b, "Canvas");
  pf::Button& open = kit::button(b, canvas, "Open", "DAILY", {80, 420}, {72, 72}, pf::Color::white());
  DailyRewardManage& cal = scenes::build_daily_calendar(b, canvas, open);
  cal.panell->set_active(true);
}
PF_SCENE("RewardsTestCalendar", build_calendar_scene);

struct CalendarGame : Game {
  DailyRewardManage* cal = nullptr;
  // (Re)opens the menu: the calendar starts again from the saved keys.
  void open() {
    eng.load_scene("RewardsTestCalendar");
    frames(2);
    cal = eng.find_of_type<DailyRewardManage>();
    ASSERT_NE(cal, nullptr);
  }
  int balance() { return keys::TotalScore.get(prefs()); }
  pf::Button* day(int i) { return cal->DayCoin->child(i)->get<pf::Button>(); }
  void clock_to(const char* text) {
    int64_t t = 0;
    ASSERT_TRUE(pf::WallClock::parse(text, t));
    eng.clock().set_simulated(t);
  }
  void clock_by(int64_t seconds) { eng.clock().set_simulated(eng.clock().now() + seconds); }
  bool no_minus() { return cal->timer->text.find('-') == std::string::npos; }
};

TEST(DailyReward, FirstRunSavesATargetAndDayOneIsClaimableAtOnce) {
  CalendarGame g;
  g.open();
  EXPECT_TRUE(keys::year.has(g.prefs()));
  EXPECT_EQ(keys::year.get(g.prefs()), 2026);
  EXPECT_EQ(keys::day.get(g.prefs()), 2);
  EXPECT_EQ(keys::hour.get(g.prefs()), 9);
  EXPECT_TRUE(g.day(0)->interactable);
  for (int i = 1; i < 7; ++i) EXPECT_FALSE(g.day(i)->interactable);
  // A whole day ahead, in the clock's whole seconds, reads a second less at once.
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 59");
  g.run(1);
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 59");
  g.run(1);
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 58");

  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 100);
  EXPECT_EQ(keys::Days.get(g.prefs()), 1);
  EXPECT_EQ(g.cal->claimText->text, "You Got 100 Coins");
  EXPECT_EQ(g.cal->score->text, "100");
  EXPECT_TRUE(g.cal->one->active_self());
  EXPECT_FALSE(g.cal->panell->active_self());
  EXPECT_TRUE(g.cal->claimcoinimage->active_self());
  EXPECT_TRUE(g.cal->dailybtn->active_self());
  EXPECT_FLOAT_EQ(g.cal->myImage->fill_amount(), 1);
}

TEST(DailyReward, AClaimBeforeTheWaitEndsPaysNothing) {
  CalendarGame g;
  g.open();
  g.cal->AvailDailyReward();
  g.frames(10);
  g.cal->AvailDailyReward();
  g.clock_by(23 * 3600);
  g.open();
  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 100);
  EXPECT_EQ(keys::Days.get(g.prefs()), 1);
  EXPECT_FALSE(g.day(1)->interactable);
}

// Each day after the wait, seven times: the table's coins, then "Days" erased and day 1 again.
TEST(DailyReward, SevenClaimsPayTheTableAndTheSeventhStartsAgain) {
  CalendarGame g;
  g.open();
  const int coins[] = {100, 200, 300, 400, 500, 600, 1000};
  int total = 0;
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(g.day(d)->interactable);
    g.cal->AvailDailyReward();
    total += coins[d];
    EXPECT_EQ(g.balance(), total);
    EXPECT_EQ(g.cal->claimText->text, "You Got " + std::to_string(coins[d]) + " Coins");
    g.clock_by(rewards::kDay + 1);
    g.open();  // the target has passed: claimable on the first frame
  }
  EXPECT_FALSE(keys::Days.has(g.prefs()));
  EXPECT_EQ(total, 3100);
  EXPECT_TRUE(g.day(0)->interactable);
  // Right after the seventh claim, day 1 is claimable though the new wait has hardly begun.
  g.cal->AvailDailyReward();
  g.open();
  EXPECT_FALSE(g.day(1)->interactable);
  EXPECT_EQ(keys::Days.get(g.prefs()), 1);
}

// The seventh claim's wait holds day 1 of the next cycle as every claim holds the next day:
// a menu reload in the same second pays nothing, the day after pays day 1.
TEST(DailyReward, AReloadRightAfterTheSeventhClaimPaysNothing) {
  CalendarGame g;
  keys::Days.set(g.prefs(), 6);
  keys::year.set(g.prefs(), 2025);
    keys::month.set(g.prefs(), 1);
    keys::day.set(g.prefs(), 1);  // a target long past
  g.open();
  ASSERT_TRUE(g.day(6)->interactable);
  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 1000);
  EXPECT_FALSE(keys::Days.has(g.prefs()));
  for (int reload = 0; reload < 2; ++reload) {
    g.open();
    EXPECT_FALSE(g.day(0)->interactable);
    g.cal->AvailDailyReward();
    EXPECT_EQ(g.balance(), 1000);
  }
  g.clock_by(rewards::kDay - 1);
  g.open();
  EXPECT_FALSE(g.day(0)->interactable);
  g.clock_by(1);
  g.open();
  ASSERT_TRUE(g.day(0)->interactable);
  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 1100);
  EXPECT_EQ(keys::Days.get(g.prefs()), 1);
}

// Left open for a day after the seventh claim, day 1 comes as any other day does.
TEST(DailyReward, LeftOpenAfterTheSeventhClaimDayOneComesAfterADayOfFrames) {
  CalendarGame g;
  keys::Days.set(g.prefs(), 6);
  keys::year.set(g.prefs(), 2025);
    keys::month.set(g.prefs(), 1);
    keys::day.set(g.prefs(), 1);
  g.open();
  g.cal->AvailDailyReward();
  g.eng.set_time_scale(100);
  g.run((86400 - 300) / 100.0);
  EXPECT_FALSE(g.day(0)->interactable);
  g.run(600 / 100.0);
  EXPECT_TRUE(g.day(0)->interactable);
}

// A claim on New Year's Eve saves a target in the next year, whole, and it holds.
TEST(DailyReward, ANewYearsEveClaimSavesATargetThatWorks) {
  CalendarGame g;
  g.clock_to("2026-12-31T23:59:30");
  g.open();
  g.cal->AvailDailyReward();
  EXPECT_EQ(keys::year.get(g.prefs()), 2027);
  EXPECT_EQ(keys::month.get(g.prefs()), 1);
  EXPECT_EQ(keys::day.get(g.prefs()), 1);
  EXPECT_EQ(keys::hour.get(g.prefs()), 23);
  EXPECT_EQ(keys::minute.get(g.prefs()), 59);
  EXPECT_EQ(keys::second.get(g.prefs()), 30);
  g.clock_to("2027-01-01T23:59:29");
  g.open();
  EXPECT_FALSE(g.day(1)->interactable);
  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 100);
  g.clock_to("2027-01-01T23:59:30");
  g.open();
  ASSERT_TRUE(g.day(1)->interactable);
  g.cal->AvailDailyReward();
  EXPECT_EQ(g.balance(), 300);
}

// Left open, the next day comes after 86400 s of frame time.
TEST(DailyReward, LeftOpenTheNextDayComesAfterADayOfFrames) {
  CalendarGame g;
  g.open();
  g.cal->AvailDailyReward();
  // Frame time at a hundred times the pace, so a day of it is 52,000 frames.
  g.eng.set_time_scale(100);
  g.run((86400 - 300) / 100.0);
  EXPECT_FALSE(g.day(1)->interactable);
  g.run(600 / 100.0);
  EXPECT_TRUE(g.day(1)->interactable);
  EXPECT_TRUE(g.cal->b[0]->active_self());
  EXPECT_FALSE(g.day(0)->interactable);
}

TEST(DailyReward, DamagedSavedKeysStaySane) {
  struct Case {
    const char* what;
    int days, year, month, day;
    bool waits;  // day 1 waits for the saved target (2026-01-02 00:00, 15 hours ahead)
  };
  for (Case c : {Case{"days INT_MIN", INT_MIN, 2026, 1, 2, true}, Case{"days -1", -1, 2026, 1, 2, true},
                 Case{"days 7", 7, 2026, 1, 2, true}, Case{"days 1000", 1000, 2026, 1, 2, true},
                 Case{"days INT_MAX", INT_MAX, 2026, 1, 2, true}, Case{"year 0", 0, 0, 1, 1, false},
                 Case{"month 13", 0, 2026, 13, 1, false}, Case{"day 31 Feb", 0, 2026, 2, 31, false},
                 Case{"year INT_MAX", 0, INT_MAX, INT_MAX, INT_MAX, false},
                 Case{"year INT_MIN", 0, INT_MIN, 1, 1, false}}) {
    SCOPED_TRACE(c.what);
    CalendarGame g;
    keys::Days.set(g.prefs(), c.days);
    keys::year.set(g.prefs(), c.year);
    keys::month.set(g.prefs(), c.month);
    keys::day.set(g.prefs(), c.day);
    g.open();
    EXPECT_EQ(g.day(0)->interactable, !c.waits);
    if (c.waits) {
      // A count no claim writes does not make day 1 free: it waits for the target.
      g.cal->AvailDailyReward();
      EXPECT_EQ(g.balance(), 0);
      g.clock_to("2026-01-02T00:00:00");
      g.open();
      EXPECT_TRUE(g.day(0)->interactable);
    }
    g.cal->AvailDailyReward();
    g.cal->AvailDailyReward();
    EXPECT_EQ(g.balance(), 100);
    EXPECT_EQ(keys::Days.get(g.prefs()), 1);
    EXPECT_TRUE(g.no_minus());
  }
}

// Moving the clock around a claim never pays one wait twice, and no countdown goes negative.
TEST(DailyReward, ClockJumpsNeverPayOneWaitTwice) {
  struct Case {
    const char* what;
    const char* to;  // where the clock goes after the first claim
    bool claimable;  // whether day 2 is claimable when the menu opens there
  };
  for (Case c : {Case{"back ten days", "2025-12-22T09:00:00", false},
                 Case{"forward ten days", "2026-01-11T09:00:00", true},
                 Case{"to 1970", "1970-01-01T00:00:00", false}, Case{"to 2100", "2100-01-01T00:00:00", true}}) {
    SCOPED_TRACE(c.what);
    CalendarGame g;
    g.open();
    g.cal->AvailDailyReward();
    g.clock_to(c.to);
    g.open();
    g.frames(3);
    EXPECT_TRUE(g.no_minus()) << g.cal->timer->text;
    EXPECT_EQ(g.day(1)->interactable, c.claimable);
    g.cal->AvailDailyReward();
    g.cal->AvailDailyReward();
    EXPECT_EQ(g.balance(), c.claimable ? 300 : 100);
    // And back again: the wait that claim started still has to run.
    g.clock_to("2026-01-01T09:00:00");
    g.open();
    g.frames(3);
    g.cal->AvailDailyReward();
    EXPECT_EQ(g.balance(), c.claimable ? 300 : 100);
    EXPECT_TRUE(g.no_minus()) << g.cal->timer->text;
  }
}

// The clock set back six hours puts the target 30 hours ahead of it; the rewards' clock stays at
// the latest time seen, so the countdown goes on from where it was.
TEST(DailyReward, ACountdownDoesNotRewindWithTheClock) {
  CalendarGame g;
  g.open();
  g.cal->AvailDailyReward();
  g.clock_by(3600);
  g.open();
  const std::string before = g.cal->timer->text;
  EXPECT_EQ(before, "23 : 0 : 0");
  g.clock_by(-6 * 3600);
  g.open();
  EXPECT_EQ(g.cal->timer->text, before);
  EXPECT_LE(g.cal->myImage->fill_amount(), 1);
}

// The wall clock counts whole seconds: in the second of a claim the span is exactly a day, and
// its hour component would read 0. Right after the claim and on a reopen in that second the
// countdown reads a second less than a day.
TEST(DailyReward, TheCountdownReadsTwentyThreeHoursFiftyNineRightAfterAClaim) {
  CalendarGame g;
  g.open();
  const int64_t second = g.eng.clock().now();
  g.cal->AvailDailyReward();
  g.frames(1);
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 59");
  g.open();
  ASSERT_EQ(g.eng.clock().now(), second) << "still the second of the claim";
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 59");
  EXPECT_FLOAT_EQ(g.cal->myImage->fill_amount(), 1);
  g.run(2.5);  // two whole seconds on
  EXPECT_EQ(g.cal->timer->text, "23 : 59 : 58");
}

// Stories of a wall clock moved around claims, each step a move, a reopened menu and a claim
// tried. Forward only, every rule is as it always was; a clock set back and forward again
// pays no wait twice; a visit to 2100 and back costs at most two days of waiting, not 74 years.
TEST(DailyReward, ClockStoriesPayEachWaitOnceAndLockNothingForYears) {
  struct Step {
    int64_t by;  // the clock's move, seconds
    bool pays;   // the claim tried then pays
  };
  constexpr int64_t kHour = 3600, kDay = rewards::kDay;
  constexpr int64_t kTo2100 = 4102444800 - 1767258000;  // 2100-01-01T00:00:00 from the start
  struct Story {
    const char* what;
    std::vector<Step> steps;
  };
  const Story stories[] = {
      {"forward only",
       {{0, true}, {23 * kHour, false}, {kHour, true}, {kDay, true}, {10 * kDay, true}, {kHour, false}}},
      {"to 2100 and back",
       {{0, true}, {kTo2100, true}, {-kTo2100, false}, {12 * kHour, false}, {12 * kHour, false}, {kDay, true}}},
      {"back during the wait, then forward",
       {{0, true}, {-kHour, false}, {kHour, false}, {23 * kHour, false}, {kHour, true}}},
      {"back a day and a half, a while there, then forward",
       {{0, true}, {-36 * kHour, false}, {12 * kHour, false}, {24 * kHour, false}, {kDay, true}}},
      {"back to 1970 and forward again", {{0, true}, {-1767258000, false}, {1767258000, false}, {kDay, true}}},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.what);
    CalendarGame g;
    int step = 0;
    for (const Step& s : story.steps) {
      SCOPED_TRACE("step " + std::to_string(step++));
      g.clock_by(s.by);
      g.open();
      g.frames(3);
      const int before = g.balance();
      g.cal->AvailDailyReward();
      EXPECT_EQ(g.balance() > before, s.pays);
      EXPECT_TRUE(g.no_minus()) << g.cal->timer->text;
      EXPECT_LE(g.cal->dateFixed - rewards::reward_now(g.eng), rewards::kDay);
    }
  }
}

}  // namespace

namespace {

TEST(RewardScript, SpinsItsImageBySpeedTimesFrameTime) {
  services_test::Game g;
  pf::GameObject& img = g.eng.create_object("Img");
  auto& spin = g.eng.create_object("Spinner").add<RewardScript>();
  spin.img = &img;
  spin.speed = 90;
  g.run(0.5);
  EXPECT_NEAR(img.transform().local_euler_angles().z, 45, 0.01);
  g.eng.set_time_scale(0);
  g.run(1);
  EXPECT_NEAR(img.transform().local_euler_angles().z, 45, 0.01);
}

}  // namespace
