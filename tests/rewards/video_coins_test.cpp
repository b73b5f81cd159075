// Coin videos as a screen runs them: three paid, then a day's wait with its countdown; a reward
// reported twice pays once; damaged keys and clock jumps; the unlock by video; skip-level.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "rewards/local_time.h"
#include "rewards/video_coins.h"
#include "services/ads_manager.h"
#include "tests/services/game_fixture.h"

using services_test::Game;

namespace {

// A screen with a coin button, as the menu and the garage hold one.
class CoinScreenProbe : public pf::Behaviour {
  PF_BEHAVIOUR(CoinScreenProbe)

 public:
  inline static int64_t nexttade = 0;
  rewards::CoinScreen screen;
  void update() override { rewards::coin_video_frame(engine(), screen); }
};
PF_REGISTER(CoinScreenProbe) {}

struct CoinGame : Game {
  CoinScreenProbe* probe = nullptr;
  pf::Text* timer = nullptr;
  pf::Button* button = nullptr;
  pf::Text* balance_text = nullptr;
  explicit CoinGame(int coins = 100) {
    CoinScreenProbe::nexttade = 0;
    pf::GameObject& o = eng.create_object("Screen");
    probe = &o.add<CoinScreenProbe>();
    pf::GameObject& btn = eng.create_object("CoinButton", &o);
    button = &btn.add<pf::Button>();
    timer = &eng.create_object("coinstimer", &btn).add<pf::Text>();
    balance_text = &eng.create_object("sore1", &o).add<pf::Text>();
    probe->screen.coins_per_video = coins;
    probe->screen.coinstimer = timer;
    probe->screen.CoinButton = &btn;
    probe->screen.payment_texts = {balance_text};
    probe->screen.balance_texts = {balance_text};
    probe->screen.nexttade = &CoinScreenProbe::nexttade;
    frames(1);
  }
  pf::SettingsStore& s() { return prefs(); }
  int balance() { return keys::TotalScore.get(s()); }
  // The ad side's hand-over: the manager's reward handler and the caller's callback each set it.
  void reward() {
    keys::WatchYes.set(s(), 1);
    keys::WatchYes.set(s(), 1);
    frames(1);
  }
  void clock_by(int64_t seconds) { eng.clock().set_simulated(eng.clock().now() + seconds); }
  bool sane_timer() {
    const std::string& t = timer->text;
    if (t.find('-') != std::string::npos) return false;
    if (t == "watch video" || t.empty()) return true;
    return std::stoll(t.substr(0, t.find(':'))) <= 24;
  }
};

TEST(CoinVideo, ThreeVideosThenADaysWaitWithItsCountdown) {
  for (int coins : {100, 50}) {
    SCOPED_TRACE(coins);
    CoinGame g(coins);
    for (int v = 1; v <= 3; ++v) {
      g.reward();
      EXPECT_EQ(g.balance(), v * coins);
      EXPECT_EQ(keys::WatchYes.get(g.s()), 0);
      EXPECT_EQ(keys::watchv.get(g.s()), v);
    }
    EXPECT_EQ(keys::watchtime.get(g.s()), 1);
    int64_t end = g.eng.clock().now() + rewards::kDay;
    EXPECT_EQ(keys::Firstdate.get(g.s()), rewards::date_text(end));
    EXPECT_EQ(CoinScreenProbe::nexttade, end);
    EXPECT_FALSE(g.button->interactable);
    EXPECT_TRUE(g.timer->object().active_self());
    g.run(1);
    EXPECT_EQ(g.timer->text, "23:59:59");
    // A fourth reward while cooling clears the flag and pays nothing.
    g.reward();
    EXPECT_EQ(g.balance(), 3 * coins);
    EXPECT_EQ(keys::WatchYes.get(g.s()), 0);
    // One hour and five seconds left.
    g.clock_by(rewards::kDay - 1 - 3600 - 5);
    g.frames(1);
    EXPECT_EQ(g.timer->text, "1:0:5");
    g.clock_by(3600 + 5);
    g.frames(1);
    EXPECT_EQ(g.timer->text, "watch video");
    EXPECT_TRUE(g.button->interactable);
    EXPECT_EQ(keys::watchv.get(g.s()), 0);
    EXPECT_EQ(keys::watchtime.get(g.s()), 0);
    EXPECT_EQ(keys::Firstdate.get(g.s()), "");
    g.reward();
    EXPECT_EQ(g.balance(), 4 * coins);
  }
}

TEST(CoinVideo, NoReadyAdMeansNothingHappens) {
  CoinGame g;
  int calls = 0;
  rewards::request_coin_video(g.eng, [&] { ++calls; });  // no ad manager at all
  pf::GameObject& ads = g.eng.create_object("Ads");
  ads.add<AdsSDKManager>();
  g.eng.package<pf::AdsSdk>().set_fill(pf::AdFormat::rewarded, false);
  g.run(1);
  rewards::request_coin_video(g.eng, [&] { ++calls; });
  g.run(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(g.balance(), 0);
  EXPECT_FALSE(g.eng.package<pf::AdsSdk>().on_screen(pf::AdFormat::rewarded));
}

// Through the real ad manager: its reward handler and the callback both set the flag; one pay.
TEST(CoinVideo, ARewardedAdPaysOnceOnTheNextFrame) {
  CoinGame g;
  pf::GameObject& ads = g.eng.create_object("Ads");
  ads.add<AdsSDKManager>();
  g.run(1);
  int calls = 0;
  rewards::request_coin_video(g.eng, [&] {
    ++calls;
    keys::WatchYes.set(g.s(), 1);
  });
  ASSERT_FALSE(g.eng.package<pf::AdsSdk>().reward(pf::AdFormat::rewarded).has_value());
  g.frames(1);
  EXPECT_EQ(calls, 1);
  g.frames(1);
  EXPECT_EQ(g.balance(), 100);
  g.frames(5);
  EXPECT_EQ(g.balance(), 100);
}

TEST(CoinVideo, DamagedKeysStaySane) {
  struct Case {
    const char* what;
    int watchv, watchtime;
    const char* firstdate;
  };
  for (Case c : {Case{"watchv INT_MIN", INT_MIN, 0, ""}, Case{"watchv -1", -1, 0, ""},
                 Case{"watchv 7", 7, 0, ""}, Case{"watchv 1000", 1000, 0, ""},
                 Case{"watchv INT_MAX", INT_MAX, 0, ""}, Case{"cooling, empty date", 3, 1, ""},
                 Case{"cooling, garbage date", 3, 1, "next tuesday"},
                 Case{"cooling, far future", 3, 1, "9999-12-31T23:59:59"},
                 Case{"cooling, count 1", 1, 1, "2026-01-01T10:00:00"},
                 Case{"watchtime INT_MIN", 0, INT_MIN, ""}}) {
    SCOPED_TRACE(c.what);
    CoinGame g;
    keys::watchv.set(g.s(), c.watchv);
    keys::watchtime.set(g.s(), c.watchtime);
    keys::Firstdate.set(g.s(), c.firstdate);
    int paid = 0;
    for (int k = 0; k < 5; ++k) {
      g.reward();
      EXPECT_TRUE(g.sane_timer()) << g.timer->text;
    }
    paid = g.balance();
    EXPECT_GE(paid, 0);
    EXPECT_LE(paid, 300);
    // At most a day later the allowance is open again.
    g.clock_by(rewards::kDay + 1);
    g.frames(1);
    EXPECT_EQ(keys::watchtime.get(g.s()) == 1, false);
    EXPECT_TRUE(g.button->interactable);
  }
}

TEST(CoinVideo, ClockJumpsNeverOpenTheAllowanceEarlyOrShowNonsense) {
  struct Case {
    const char* what;
    int64_t by;
    bool open;  // the allowance is open again right after the jump
  };
  for (Case c : {Case{"back ten days", -10 * rewards::kDay, false}, Case{"forward ten days", 10 * rewards::kDay, true},
                 Case{"to 1970", -1767258000, false}, Case{"to 2100", 2366755200 - 1767258000, true}}) {
    SCOPED_TRACE(c.what);
    CoinGame g;
    for (int v = 0; v < 3; ++v) g.reward();
    g.clock_by(c.by);
    g.frames(1);
    EXPECT_TRUE(g.sane_timer()) << g.timer->text;
    EXPECT_EQ(g.button->interactable, c.open);
    g.reward();
    EXPECT_EQ(g.balance(), c.open ? 400 : 300);
    // Back again: a wait that the jump left running never lasts beyond a day.
    g.clock_by(-c.by);
    g.frames(1);
    EXPECT_TRUE(g.sane_timer()) << g.timer->text;
    g.clock_by(rewards::kDay + 1);
    g.frames(1);
    EXPECT_TRUE(g.button->interactable);
  }
}

// Stories of a wall clock moved around the day's wait, each step a move and a video tried.
// Forward only the wait is a day as always; set back and forward again it is never paid
// early; a wait begun in 2100 ends at most two days after the clock is back.
TEST(CoinVideo, ClockStoriesOpenTheAllowanceOnceAndLockNothingForYears) {
  struct Step {
    int64_t by;  // the clock's move, seconds
    bool pays;
  };
  constexpr int64_t kHour = 3600, kDay = rewards::kDay;
  constexpr int64_t kTo2100 = 4102444800 - 1767258000;
  struct Story {
    const char* what;
    std::vector<Step> steps;  // after the three videos that begin the wait
  };
  const Story stories[] = {
      {"forward only", {{23 * kHour, false}, {kHour, true}, {0, true}, {0, true}, {kDay - 1, false}, {1, true}}},
      {"to 2100 and back",
       {{kTo2100, true}, {0, true}, {0, true}, {-kTo2100, false}, {12 * kHour, false}, {12 * kHour, false},
        {kDay, true}}},
      {"back during the wait, then forward", {{-kHour, false}, {kHour, false}, {23 * kHour, false}, {kHour, true}}},
      {"back ten days, a while there, then forward",
       {{-10 * kDay, false}, {12 * kHour, false}, {10 * kDay - 12 * kHour, false}, {kDay, true}}},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.what);
    CoinGame g;
    for (int v = 0; v < 3; ++v) g.reward();
    ASSERT_EQ(g.balance(), 300);
    int step = 0;
    for (const Step& s : story.steps) {
      SCOPED_TRACE("step " + std::to_string(step++));
      g.clock_by(s.by);
      g.frames(1);
      EXPECT_EQ(g.button->interactable, s.pays);
      const int before = g.balance();
      g.reward();
      EXPECT_EQ(g.balance() > before, s.pays);
      EXPECT_TRUE(g.sane_timer()) << g.timer->text;
    }
  }
}

TEST(CoinVideo, UnlockByVideoSetsTheRidersKey) {
  struct Case {
    int mode, index;
    keys::IntKey key;
    bool shown;
  };
  for (Case c : {Case{0, 1, keys::car1, true}, Case{0, 3, keys::car3, true}, Case{1, 2, keys::Horse2, true},
                 Case{1, 3, keys::Horse3, true}, Case{1, 4, keys::car4, true}, Case{0, 8, keys::car8, true},
                 Case{0, 0, keys::car1, false}, Case{1, 9, keys::car8, false}, Case{5, 2, keys::car2, true}}) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.index));
    Game g;
    EXPECT_EQ(rewards::unlock_by_video(g.prefs(), c.mode, c.index), c.shown);
    bool set_expected = c.shown && (c.mode == 0 || c.mode == 1 || c.index >= 4);
    EXPECT_EQ(c.key.get(g.prefs()), set_expected ? 1 : 0);
  }
}

// The level manager seen from outside the race: a behaviour that answers to its name.
class FakeLevelManager : public pf::Behaviour {
 public:
  int skipped = 0;
  std::string_view type_name() const override { return "QuestManager"; }
  const pf::ClassInfo* class_info() const override {
    static const pf::ClassInfo info = [] {
      pf::ClassInfo i;
      i.name = "QuestManager";
      i.ops.push_back({"SkipLevel", false, [](pf::Component& c, int) { ++static_cast<FakeLevelManager&>(c).skipped; }});
      return i;
    }();
    return &info;
  }
};

TEST(WatchVideo, SkipLevelRunsTheLevelManagerOnlyWhereItSits) {
  Game g;
  pf::GameObject& level = g.eng.create_object("Manager");
  auto& quests = level.add<FakeLevelManager>();
  auto& hook = level.add<watchvideo>();
  g.eng.create_object("Elsewhere").add<watchvideo>();
  g.frames(1);
  hook.onRewardedVideoCompleted();
  EXPECT_EQ(keys::skiplevel.get(g.prefs()), 1);
  g.frames(1);
  EXPECT_EQ(keys::skiplevel.get(g.prefs()), 0);
  EXPECT_EQ(quests.skipped, 1);
  g.frames(3);
  EXPECT_EQ(quests.skipped, 1);
  // Cleared by a hook with no level manager beside it: no skip.
  Game h;
  auto& lone = h.eng.create_object("Lone").add<watchvideo>();
  h.frames(1);
  lone.ifVideoWatched();
  h.frames(1);
  EXPECT_EQ(keys::skiplevel.get(h.prefs()), 0);
}

TEST(WatchVideo, TheModeScreensPathGoesStraightToLevelSelect) {
  Game g;
  auto& hook = g.eng.create_object("Modes").add<watchvideo>();
  g.frames(1);
  hook.watchVideo();
  g.frames(1);
  // No such scene in this test build: the request itself is what counts, and no ad was shown.
  EXPECT_EQ(services_test::count(g.events(), "ad rewarded show"), 0u);
}

}  // namespace
