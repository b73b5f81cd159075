// The ad manager over the simulated SDK: start-up, the two network gates, the load back-off,
// the rewarded hand-over, and the app-open ad around an ad's own pause/resume pair.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "frame/run_state.h"
#include "services/ads_manager.h"
#include "tests/services/game_fixture.h"

using services_test::Game;
using services_test::count;
using services_test::only;

namespace {

struct AdsGame : Game {
  AdsSDKManager* ads = nullptr;
  AppOpenManager* app_open = nullptr;
  pf::AdsSdk& sdk() { return eng.package<pf::AdsSdk>(); }
  // A manager (and an app-open manager) as the first scene holds them, started and answered.
  void start_ads(bool init_ok = true, int reachability = 2) {
    eng.app().set_reachability(reachability);
    sdk().set_init_answer(init_ok);
    pf::GameObject& o = eng.create_object("Ads");
    ads = &o.add<AdsSDKManager>();
    ads->InterstitialAdUnitId = "inter";
    ads->RewardedAdUnitId = "rew";
    ads->BannerAdUnitId = "ban";
    app_open = &eng.create_object("AppOpen").add<AppOpenManager>();
    run(1.0);  // init answer (0.2 s), then the loads (0.5 s)
  }
};

TEST(AdsManager, OfflineStartLogsAndNeverInitialises) {
  AdsGame g;
  g.start_ads(true, 0);
  auto ev = g.events();
  EXPECT_EQ(only(ev, "log "), std::vector<std::string>{"log Check internet connection"});
  EXPECT_TRUE(only(ev, "ad ").empty());
  // The network coming back later does not start the SDK in this run.
  g.eng.app().set_reachability(2);
  int calls = 0;
  g.ads->ShowRewardedAd([&] { ++calls; });
  g.run(2);
  EXPECT_TRUE(only(g.events(), "ad ").empty());
  EXPECT_FALSE(g.ads->sdkinilized);
}

TEST(AdsManager, StartUpSetsUpTheFormatsInOrder) {
  AdsGame g;
  g.start_ads();
  EXPECT_TRUE(g.ads->sdkinilized);
  EXPECT_EQ(only(g.events(), "ad "), (std::vector<std::string>{
                                         "ad sdk init", "ad sdk ok", "ad interstitial load", "ad rewarded load",
                                         "ad banner create", "ad banner width 320", "ad banner show",
                                         "ad mrec at 0 56", "ad mrec create", "ad interstitial loaded",
                                         "ad rewarded loaded", "ad banner loaded", "ad mrec loaded"}));
  EXPECT_TRUE(g.ads->IsInterLoaded());
}

// Gate G lets loads and rewarded shows through over a local network even after a failed
// start; over carrier data only after a good one. Interstitial shows and the banner use gate R.
TEST(AdsManager, GatesByInitialisationAndNetwork) {
  struct Case {
    bool init_ok;
    int reach;
    bool loads;
  };
  for (Case c : {Case{true, 1, true}, Case{true, 2, true}, Case{false, 1, false}, Case{false, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.init_ok) + " " + std::to_string(c.reach));
    AdsGame g;
    g.start_ads(c.init_ok, c.reach);
    auto ev = g.events();
    EXPECT_EQ(count(ev, "ad rewarded load"), c.loads ? 1u : 0u);
    EXPECT_EQ(count(ev, "ad interstitial load"), c.loads ? 1u : 0u);
    EXPECT_EQ(count(ev, "ad banner create"), 1u);  // gate R alone
    EXPECT_EQ(count(ev, "ad mrec create"), c.loads ? 1u : 0u);
  }
}

TEST(AdsManager, RetryDelayDoublesToSixtyFourSeconds) {
  struct Case {
    int attempt;
    float delay;
  };
  for (Case c : {Case{1, 2}, Case{2, 4}, Case{3, 8}, Case{4, 16}, Case{5, 32}, Case{6, 64}, Case{7, 64},
                 Case{1000, 64}, Case{INT_MAX, 64}, Case{0, 1}})
    EXPECT_EQ(AdsSDKManager::retry_delay(c.attempt), c.delay) << c.attempt;
}

// An ad that never fills: the loads come 2, 4, 8, 16, 32, 64, 64 s of game time after each
// failure, whatever the wall clock does meanwhile.
TEST(AdsManager, NeverFillingAdBacksOffInGameTimeThroughClockJumps) {
  AdsGame g;
  g.sdk().set_fill(pf::AdFormat::rewarded, false);
  g.start_ads();
  g.events();
  std::vector<double> fails, loads;
  const char* jumps[] = {"1970-01-01T00:00:00", "2100-06-01T12:00:00", "2026-01-11T09:00:00"};
  int jump = 0;
  while (loads.size() < 7 && g.eng.time() < 400) {
    g.frames(1);
    for (auto& l : g.events()) {
      if (l == "ad rewarded fail") fails.push_back(g.eng.time());
      if (l == "ad rewarded load") {
        loads.push_back(g.eng.time());
        int64_t t = 0;
        pf::WallClock::parse(jumps[jump++ % 3], t);
        g.eng.clock().set_simulated(t);
      }
    }
  }
  // The first failure came before the loop: loads[k + 1] follows fails[k].
  ASSERT_EQ(loads.size(), 7u);
  ASSERT_EQ(fails.size(), 6u);
  const double expected[] = {4, 8, 16, 32, 64, 64};
  for (size_t k = 0; k < fails.size(); ++k)
    EXPECT_NEAR(loads[k + 1] - fails[k], expected[k], 1.5 / 60) << "load " << k;
  EXPECT_EQ(g.ads->rewardedRetryAttempt, 7);
  // A fill resets the count.
  g.sdk().set_fill(pf::AdFormat::rewarded, true);
  g.run(70);
  EXPECT_EQ(g.ads->rewardedRetryAttempt, 0);
}

TEST(AdsManager, RewardSetsWatchYesAndRunsTheCallbackOnce) {
  AdsGame g;
  g.start_ads();
  g.events();
  int calls = 0;
  g.ads->ShowRewardedAd([&] { ++calls; });
  EXPECT_TRUE(RunState::of(g.eng).InAdFlow);
  EXPECT_TRUE(g.sdk().on_screen(pf::AdFormat::rewarded));
  EXPECT_FALSE(g.sdk().reward(pf::AdFormat::rewarded).has_value());
  // The same showing cannot pay twice.
  EXPECT_TRUE(g.sdk().reward(pf::AdFormat::rewarded).has_value());
  g.frames(1);
  EXPECT_EQ(keys::WatchYes.get(g.prefs()), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(g.sdk().close(pf::AdFormat::rewarded).has_value());
  g.run(1);
  EXPECT_EQ(calls, 1);
  // Closed: a new one loads.
  auto ev = g.events();
  EXPECT_EQ(count(ev, "ad rewarded load"), 1u);
  EXPECT_EQ(count(ev, "ad rewarded loaded"), 1u);
}

TEST(AdsManager, NoReadyRewardedAdKeepsNoCallback) {
  AdsGame g;
  g.sdk().set_fill(pf::AdFormat::rewarded, false);
  g.start_ads();
  int calls = 0;
  g.ads->ShowRewardedAd([&] { ++calls; });
  EXPECT_FALSE(RunState::of(g.eng).InAdFlow);
  EXPECT_FALSE(static_cast<bool>(g.ads->CallBack));
  EXPECT_TRUE(g.sdk().reward(pf::AdFormat::rewarded).has_value());
  EXPECT_EQ(keys::WatchYes.get(g.prefs()), 0);
}

// An interstitial request keeps its callback even with no ad ready; it runs when a later
// interstitial closes, and a new one loads.
TEST(AdsManager, InterstitialCallbackRunsWhenAnInterstitialCloses) {
  AdsGame g;
  g.sdk().set_fill(pf::AdFormat::interstitial, false);
  g.start_ads();
  int calls = 0;
  g.ads->ShowInterstitial([&] { ++calls; });
  EXPECT_FALSE(RunState::of(g.eng).InAdFlow);
  g.sdk().set_fill(pf::AdFormat::interstitial, true);
  g.run(3);  // the retry after 2 s fills
  ASSERT_TRUE(g.ads->IsInterLoaded());
  g.ads->ShowInterstitial();
  g.ads->InGameAdCallBack = [&] { ++calls; };
  ASSERT_FALSE(g.sdk().close(pf::AdFormat::interstitial).has_value());
  g.events();
  g.run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(count(g.events(), "ad interstitial load"), 1u);
}

// An ad's own trip to the background is consumed; the player's next one shows an app-open ad
// (the first only asks for one), with the banner destroyed before and made again after.
TEST(AdsManager, AppOpenAdSkipsTheAdsOwnPauseResumePair) {
  AdsGame g;
  g.start_ads();
  g.ads->ShowInterstitial();
  ASSERT_TRUE(RunState::of(g.eng).InAdFlow);
  g.events();
  g.eng.set_paused(true);
  g.eng.set_paused(false);
  EXPECT_FALSE(RunState::of(g.eng).InAdFlow);
  EXPECT_EQ(g.ads->i, 0);
  EXPECT_TRUE(only(g.events(), "ad appopen").empty());
  ASSERT_FALSE(g.sdk().close(pf::AdFormat::interstitial).has_value());
  g.run(1);
  g.events();

  g.eng.set_paused(true);
  g.eng.set_paused(false);
  EXPECT_EQ(only(g.events(), "ad appopen"), std::vector<std::string>{"ad appopen load"});
  g.run(1);
  g.events();
  g.eng.set_paused(true);
  g.eng.set_paused(false);
  EXPECT_EQ(only(g.events(), "ad "),
            (std::vector<std::string>{"ad banner destroy", "ad mrec hide", "ad appopen show"}));
  g.frames(1);
  ASSERT_FALSE(g.sdk().close(pf::AdFormat::app_open).has_value());
  g.frames(1);
  EXPECT_EQ(only(g.events(), "ad banner"),
            (std::vector<std::string>{"ad banner create", "ad banner width 320", "ad banner show"}));
}

// Each full-screen format the manager loads, one row each: its back-off, what its showing does
// to the ad flow, the reward and the close callback, and its loads after a close and after a
// show that fails.
TEST(AdsManager, EachFullScreenFormatBacksOffShowsAndLoadsAgain) {
  struct Case {
    pf::AdFormat format;
    std::string name;  // in the event lines
    int AdsSDKManager::*retries;
    std::string AdsSDKManager::*unit;
    bool flow_when_displayed, flow_when_clicked;
    bool pays;                        // keys::WatchYes and the rewarded callback
    bool runs_interstitial_callback;  // when it closes
  };
  const Case cases[] = {
      {pf::AdFormat::interstitial, "interstitial", &AdsSDKManager::interstitialRetryAttempt,
       &AdsSDKManager::InterstitialAdUnitId, false, false, false, true},
      {pf::AdFormat::rewarded, "rewarded", &AdsSDKManager::rewardedRetryAttempt, &AdsSDKManager::RewardedAdUnitId,
       true, true, true, false},
      {pf::AdFormat::rewarded_interstitial, "rewardedinterstitial", &AdsSDKManager::rewardedInterstitialRetryAttempt,
       &AdsSDKManager::RewardedInterstitialAdUnitId, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string load = "ad " + c.name + " load";
    AdsGame g;
    g.sdk().set_fill(c.format, false);
    g.start_ads();
    // The start sets up all but the rewarded interstitial, which the game sets up itself.
    if (c.format == pf::AdFormat::rewarded_interstitial) {
      g.ads->InitializeRewardedInterstitialAds();
      g.run(1);
    }
    EXPECT_EQ(g.ads->*c.retries, 1);
    g.events();
    g.run(1.2);
    EXPECT_EQ(count(g.events(), load), 0u);  // still within the 2 s back-off
    g.sdk().set_fill(c.format, true);
    g.run(1.3);
    EXPECT_EQ(count(g.events(), load), 1u);
    EXPECT_EQ(g.ads->*c.retries, 0);
    const std::string unit = g.ads->*c.unit;
    ASSERT_TRUE(g.sdk().is_ready(c.format, unit));

    g.sdk().show(c.format, unit);
    g.frames(1);
    EXPECT_EQ(RunState::of(g.eng).InAdFlow, c.flow_when_displayed);
    RunState::of(g.eng).InAdFlow = false;
    ASSERT_FALSE(g.sdk().click(c.format).has_value());
    g.frames(1);
    EXPECT_EQ(RunState::of(g.eng).InAdFlow, c.flow_when_clicked);
    int rewards = 0, closes = 0;
    g.ads->CallBack = [&] { ++rewards; };
    g.ads->InGameAdCallBack = [&] { ++closes; };
    if (c.format != pf::AdFormat::interstitial) {
      ASSERT_FALSE(g.sdk().reward(c.format).has_value());
      g.frames(1);
    }
    EXPECT_EQ(keys::WatchYes.get(g.prefs()), c.pays ? 1 : 0);
    EXPECT_EQ(rewards, c.pays ? 1 : 0);
    g.events();
    ASSERT_FALSE(g.sdk().close(c.format).has_value());
    g.frames(1);
    EXPECT_EQ(closes, c.runs_interstitial_callback ? 1 : 0);
    EXPECT_EQ(count(g.events(), load), 1u);

    g.run(1);
    g.sdk().show(c.format, unit);
    g.sdk().show(c.format, unit);  // while the first is on screen: it fails
    g.frames(1);
    auto ev = g.events();
    EXPECT_EQ(count(ev, "ad " + c.name + " showfail"), 1u);
    EXPECT_EQ(count(ev, load), 1u);
  }
}

// A click on the banner or the MREC takes the player out of the game for the ad.
TEST(AdsManager, ClickingTheBannerOrTheMrecIsTheAdsOwnFlow) {
  for (pf::AdFormat f : {pf::AdFormat::banner, pf::AdFormat::mrec}) {
    SCOPED_TRACE(std::string(pf::ad_format_name(f)));
    AdsGame g;
    g.start_ads();
    g.ads->ShowNative();
    ASSERT_FALSE(RunState::of(g.eng).InAdFlow);
    ASSERT_FALSE(g.sdk().click(f).has_value());
    g.frames(1);
    EXPECT_TRUE(RunState::of(g.eng).InAdFlow);
  }
}

TEST(AdsManager, AppOpenAdThatFailsToShowMakesTheBannerAgain) {
  AdsGame g;
  g.start_ads();
  g.app_open->ShowAdIfReady();  // only asks for one
  g.run(1);
  g.app_open->ShowAdIfReady();
  g.frames(1);
  g.events();
  g.sdk().show(pf::AdFormat::app_open, g.app_open->AppOpenAdUnitId);  // a second while it is on screen
  g.frames(1);
  EXPECT_EQ(only(g.events(), "ad banner"),
            (std::vector<std::string>{"ad banner create", "ad banner width 320", "ad banner show"}));
}

// A handler that outlives its manager changes nothing but the flow flag, which is class-wide.
TEST(AdsManager, HandlersWithoutTheirManagerDoNothing) {
  for (int i = 0; i < pf::kAdFormatCount; ++i) {
    auto f = static_cast<pf::AdFormat>(i);
    SCOPED_TRACE(std::string(pf::ad_format_name(f)));
    AdsGame g;
    pf::AdHandlers h = AdsSDKManager::format_handlers(g.eng, f);
    using Event = std::function<void(const std::string&)> pf::AdHandlers::*;
    for (Event event : {&pf::AdHandlers::loaded, &pf::AdHandlers::load_failed, &pf::AdHandlers::display_failed,
                        &pf::AdHandlers::displayed, &pf::AdHandlers::clicked, &pf::AdHandlers::hidden,
                        &pf::AdHandlers::reward_received, &pf::AdHandlers::revenue_paid})
      if (h.*event) (h.*event)("unit");
    g.run(3);
    EXPECT_TRUE(only(g.events(), "ad ").empty());
    EXPECT_EQ(keys::WatchYes.get(g.prefs()), 0);
  }
}

TEST(AdsManager, SecondManagerRemovesItself) {
  AdsGame g;
  g.start_ads();
  pf::GameObject& copy = g.eng.create_object("Ads2");
  copy.add<AdsSDKManager>();
  g.frames(1);
  EXPECT_EQ(g.eng.kept<AdsSDKManager>().get(), g.ads);
  EXPECT_EQ(g.eng.find("Ads2"), nullptr);
}

}  // namespace
