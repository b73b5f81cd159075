// The race's adverts and its back action: double coins and the skip video pay once however
// often a reward is reported, the ways out of a race show and hide what they should, and the
// back action runs the shown panel's own control.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/saved_keys.h"
#include "platform/ui/ui_input.h"
#include "rewards/video_coins.h"
#include "services/ads_manager.h"
#include "tests/race/race_test_kit.h"

using racetest::Race;

namespace {

// A race with the run's ad manager, its formats loaded.
struct AdRace : Race {
  AdsSDKManager* ads = nullptr;
  explicit AdRace(int level = 0) {
    start(0, level);
    eng.app().set_reachability(2);
    ads = &eng.create_object("Ads").add<AdsSDKManager>();
    seconds(1);  // the SDK's answer (0.2 s), then the loads (0.5 s)
    // The log is emptied here so that later counts see only what the test itself causes.
    // requested_scene returns the first scene line it finds, so a line left over from starting the
    // race could be taken for the answer.
    events();
  }
  pf::AdsSdk& sdk() { return eng.package<pf::AdsSdk>(); }
  // The SDK reporting the rewarded ad's reward, as often as it likes.
  void reward_reported(int times) {
    // This calls the manager's reward handler directly, without going through the SDK's own reward
    // call or closing the ad. Both reports of a double therefore arrive back to back with no frame
    // between them.
    for (int i = 0; i < times; ++i) sdk().handlers(pf::AdFormat::rewarded).reward_received(ads->RewardedAdUnitId);
  }
  int balance() { return keys::TotalScore.get(eng.prefs()); }
};

TEST(RaceAds, DoubleCoinsPayOnceHoweverOftenTheRewardIsReported) {
  AdRace r;
  keys::TotalScore.set(r.eng.prefs(), 40);
  r.qm().display.successBox->set_active(true);
  r.qm().offers.coin2x();
  r.frames(2);
  ASSERT_TRUE(r.sdk().on_screen(pf::AdFormat::rewarded));
  r.reward_reported(2);
  EXPECT_EQ(r.balance(), 140);
  EXPECT_FALSE(r.shown(r.qm().offers.coin2xbtn));
  EXPECT_TRUE(r.shown(r.qm().offers.yougotcoin2x));
  // A second video from the same box, paid out, adds nothing.
  ASSERT_FALSE(r.sdk().close(pf::AdFormat::rewarded).has_value());
  r.seconds(1);
  r.qm().offers.coin2x();
  r.frames(2);
  ASSERT_TRUE(r.sdk().on_screen(pf::AdFormat::rewarded));
  ASSERT_FALSE(r.sdk().reward(pf::AdFormat::rewarded).has_value());
  r.frames(2);
  EXPECT_EQ(r.balance(), 140);
}

TEST(RaceAds, DoubleCoinsClosedUnpaidOrNeverFilledChangeNothing) {
  AdRace r;
  keys::TotalScore.set(r.eng.prefs(), 40);
  r.qm().display.successBox->set_active(true);
  r.qm().offers.coin2x();
  r.frames(2);
  ASSERT_FALSE(r.sdk().close(pf::AdFormat::rewarded).has_value());
  r.frames(2);
  r.sdk().set_fill(pf::AdFormat::rewarded, false);
  r.seconds(1);
  r.qm().offers.coin2x();
  r.frames(2);
  EXPECT_FALSE(r.sdk().on_screen(pf::AdFormat::rewarded));
  EXPECT_EQ(r.balance(), 40);
  EXPECT_TRUE(r.shown(r.qm().offers.coin2xbtn));
  EXPECT_FALSE(r.shown(r.qm().offers.yougotcoin2x));
}

TEST(RaceAds, TheSkipVideoRunsProgressionOnceWhenItsRewardComesTwice) {
  AdRace r(1);
  keys::TotalScore.set(r.eng.prefs(), 40);
  // The skip hook sits on the same object as the level manager.
  auto* hook = r.qm().object().get<watchvideo>();
  ASSERT_NE(hook, nullptr);
  hook->skipLevelVideo();
  r.frames(2);
  ASSERT_TRUE(r.sdk().on_screen(pf::AdFormat::rewarded));
  r.reward_reported(2);
  // The handler only raises the saved flag, and the level itself moves on in the next frame. Two
  // reports before that frame leave the flag at 1, so they lead to a single skip.
  EXPECT_EQ(keys::skiplevel.get(r.eng.prefs()), 1);
  r.frames(1);
  // The race began on level 1, so one skip gives 2 and a repeated one would give 3. The balance
  // tells the same story, with 140 against 240.
  EXPECT_EQ(keys::Quest.get(r.eng.prefs()), 2);
  EXPECT_EQ(r.balance(), 140);
  EXPECT_EQ(keys::skiplevel.get(r.eng.prefs()), 0);
  EXPECT_EQ(r.requested_scene(), "InAppPurchase");
  // The race is gone; a late report reaches no level manager. (The garage pays the ad
  // manager's own hand-over flag at its video rate, as for every rewarded ad.)
  r.reward_reported(1);
  // These frames give a wrongly raised flag the chance to be acted on, which would show as level
  // 3.
  r.frames(3);
  EXPECT_EQ(keys::Quest.get(r.eng.prefs()), 2);
  EXPECT_EQ(keys::skiplevel.get(r.eng.prefs()), 0);
}

TEST(RaceAds, TheSkipVideoClosedUnpaidSkipsNothing) {
  AdRace r;
  r.qm().object().get<watchvideo>()->skipLevelVideo();
  r.frames(2);
  ASSERT_FALSE(r.sdk().close(pf::AdFormat::rewarded).has_value());
  r.frames(3);
  EXPECT_EQ(keys::Quest.get(r.eng.prefs()), 0);
  EXPECT_EQ(keys::skiplevel.get(r.eng.prefs()), 0);
  // The store is fresh and no coins were set, so even one payment would show here.
  EXPECT_EQ(r.balance(), 0);
}

struct WayOutCase {
  const char* name;
  std::function<void(QuestManager&)> run;
  // Expected number of interstitial show lines in the log.
  int interstitials;
  // Expected number of hide lines for the mrec advert in the log.
  int native_hides;
};

TEST(RaceAds, WaysOutOfTheRaceShowAndHideTheirAdverts) {
  const WayOutCase cases[] = {
      {"StartOk", [](QuestManager& q) { q.rules.StartOk(); }, 1, 0},
      {"Restart", [](QuestManager& q) { q.rules.Restart(); }, 1, 1},
      {"hideSuccessStartNext", [](QuestManager& q) { q.rules.hideSuccessStartNext(); }, 1, 1},
      {"Home", [](QuestManager& q) { q.rules.Home(); }, 0, 1},
      {"HomeSuccess", [](QuestManager& q) { q.rules.HomeSuccess(); }, 0, 1},
      {"DispatcherResume", [](QuestManager& q) { q.display.DispatcherResume(); }, 0, 1},
      {"pause opened", [](QuestManager& q) { q.display.DispatcherPauseMenu(); }, 0, 0},
      {"pause closed",
       [](QuestManager& q) {
         q.display.DispatcherPauseMenu();
         q.display.DispatcherPauseMenu();
       },
       0, 1},
  };
  for (const auto& c : cases) {
    AdRace r;
    c.run(r.qm());
    auto ev = r.events();
    EXPECT_EQ(r.count(ev, "ad interstitial show"), c.interstitials) << c.name;
    EXPECT_EQ(r.count(ev, "ad mrec hide"), c.native_hides) << c.name;
  }
}

// ---- the back action ----

struct BackCase {
  const char* name;
  // Brings up the panel under test, before the back target is looked up.
  std::function<void(Race&)> set_up;
  std::function<void(Race&)> check;
};

TEST(RaceBack, RunsTheShownPanelsOwnControl) {
  const BackCase cases[] = {
      {"racing: the pause button",
       [](Race& r) {
         r.qm().display.ControlsOn();
         r.frames(1);
       },
       [](Race& r) {
         EXPECT_TRUE(r.qm().display.showWindow);
         EXPECT_TRUE(r.shown(r.qm().display.pauseWindow));
         EXPECT_FLOAT_EQ(r.eng.time_scale(), 0);
       }},
      {"pause panel: resume",
       [](Race& r) {
         r.qm().display.DispatcherPauseMenu();
         r.frames(1);
       },
       [](Race& r) {
         EXPECT_FALSE(r.qm().display.showWindow);
         EXPECT_FALSE(r.shown(r.qm().display.pauseWindow));
         EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
         EXPECT_TRUE(r.shown(r.qm().display.TimerPanel));
       }},
      {"success box: home with progression",
       [](Race& r) { r.qm().display.showSuccessBox(); },
       [](Race& r) {
         EXPECT_EQ(keys::Quest.get(r.eng.prefs()), 1);
         EXPECT_EQ(r.requested_scene(), "MainMenu");
       }},
      {"game over: home, the level offered again",
       [](Race& r) { r.qm().display.showGameOver(); },
       [](Race& r) {
         EXPECT_EQ(keys::Quest.get(r.eng.prefs()), 0);
         EXPECT_EQ(r.requested_scene(), "MainMenu");
       }},
      {"skip window: back to the game-over panel",
       [](Race& r) {
         r.qm().display.showGameOver();
         r.qm().display.gameOver->set_active(false);
         r.qm().display.SkipWindow->set_active(true);
       },
       [](Race& r) {
         EXPECT_FALSE(r.shown(r.qm().display.SkipWindow));
         EXPECT_TRUE(r.shown(r.qm().display.gameOver));
       }},
      {"rate box: later",
       [](Race& r) {
         r.qm().display.showSuccessBox();
         r.qm().offers.rateBox->set_active(true);
         r.eng.set_time_scale(0);
       },
       [](Race& r) {
         EXPECT_FALSE(r.shown(r.qm().offers.rateBox));
         EXPECT_TRUE(r.shown(r.qm().display.successBox));
         EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
       }},
      {"level info panel: close",
       [](Race& r) { r.qm().display.OpenInfoPanel(); },
       [](Race& r) {
         EXPECT_FALSE(r.shown(r.qm().display.questInfoPanel));
         EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Race r;
    r.start(0, 0);
    c.set_up(r);
    r.frames(1);
    r.events();
    pf::BackAction* back = pf::UiInput::back_target(r.eng);
    ASSERT_NE(back, nullptr);
    back->run();
    r.frames(2);
    c.check(r);
  }
}

TEST(RaceBack, TheInfoBoxBeforeTheStartOffersNone) {
  Race r;
  r.start(0, 0);
  r.qm().display.showLevelInfoBox(0);
  r.seconds(2.1f);
  EXPECT_EQ(pf::UiInput::back_target(r.eng), nullptr);
}

}  // namespace
