// The flourishes the scenes post, on the real scenes: a "+N" over the rider and a coin flying
// to its counter when a race's count goes up; a burst and its sound on a purchase in the
// garage and on each claim of the menu's rewards, and none for what pays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/run_state.h"
#include "frontend/gameplay.h"
#include "platform/media/render.h"
#include "platform/ui/flourish.h"
#include "race/quest_manager.h"
#include "rewards/daily_reward.h"
#include "rewards/time_reward.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

pf::Vec2 centre(const pf::Text& t) {
  pf::Rect r = t.screen_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

struct Gain {
  const char* what;
  int RunState::*count;
  bool box_shown;
  int by;
};

TEST(RaceFlourishes, ACountGoingUpRisesAsPlusNOverTheRiderAndFliesACoinToItsCounter) {
  const Gain cases[] = {{"coins, their box shown", &RunState::Coins, true, 1},
                        {"coins, no box: to the balance", &RunState::Coins, false, 1},
                        {"close calls, their box shown", &RunState::Closecall, true, 2}};
  for (const Gain& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.prefs().set_int("Tutorial", 1);
    g.prefs().set_int("Quest", 0);
    g.eng.start("Race");
    g.frames(10 * 60);  // the opening fly-over
    auto* qm = g.eng.find_of_type<QuestManager>();
    ASSERT_NE(qm, nullptr);
    qm->rules.StartOk();
    g.frames(6 * 60);  // the counted start
    RaceDisplay& d = qm->display;
    ASSERT_TRUE(d.flourish);
    const bool coins = c.count == &RunState::Coins;
    pf::GameObject* box = (coins ? d.CoinBox : d.ClosecallBox).get();
    box->set_active(c.box_shown);
    g.frames(1);
    EXPECT_TRUE(d.flourish->items().empty()) << "nothing gained yet";

    RunState::of(g.eng).*c.count += c.by;
    g.frames(1);
    const pf::Text& count = coins ? *d.Coins : *d.ColsecallText;
    EXPECT_EQ(count.text, std::to_string(c.by)) << "the text the game reads is the new count at once";
    ASSERT_EQ(d.flourish->items().size(), 2u);
    const pf::Flourish& rise = d.flourish->items()[0];
    const pf::Flourish& fly = d.flourish->items()[1];
    EXPECT_EQ(rise.kind, pf::FlourishKind::rise);
    EXPECT_EQ(rise.text, "+" + std::to_string(c.by));
    pf::GameObject* rider = qm->lineup.playerList[0].get();
    std::optional<pf::Vec2> head = pf::screen_point(g.eng, rider->transform().position() + pf::Vec3{0, 2.2f, 0});
    ASSERT_TRUE(head);
    // Where the race camera shows the rider's head (the frame's own moves aside).
    EXPECT_NEAR(rise.from.x, head->x, 30);
    EXPECT_NEAR(rise.from.y, head->y, 30);
    EXPECT_GT(head->x, 0);
    EXPECT_LT(head->x, 1280);
    EXPECT_GT(head->y, 0);
    EXPECT_LT(head->y, 720);
    EXPECT_EQ(fly.kind, pf::FlourishKind::fly);
    EXPECT_EQ(fly.from, rise.from);
    EXPECT_EQ(fly.to, centre(c.box_shown ? count : *d.ScoreText));
    EXPECT_DOUBLE_EQ(fly.start, g.eng.real_time());

    g.frames(1);
    EXPECT_EQ(d.flourish->items().size(), 2u) << "posted once, not every frame";
    RunState::of(g.eng).*c.count = 0;  // a race's counters set back: nothing to show
    g.frames(1);
    EXPECT_EQ(d.flourish->items().size(), 2u);
  }
}

// A purchase made in the real garage, from the dialog the player confirms.
struct Purchase {
  const char* what;
  int coins;
  bool skin;
  bool bought;
};

TEST(PurchaseFlourish, APurchaseBurstsOverTheRiderWithItsSoundAndNoneWhenItPaysNothing) {
  const Purchase cases[] = {{"rider 1", 5000, false, true},
                            {"a suit", 5000, true, true},
                            {"rider 1, too few coins", 1999, false, false},
                            {"a suit, too few coins", 100, true, false}};
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.prefs().set_int("TotalScore", c.coins);
    g.eng.start("InAppPurchase");
    g.frames(2);
    auto* gp = g.eng.find_of_type<gameplay>();
    ASSERT_NE(gp, nullptr);
    ASSERT_TRUE(gp->flourish);
    g.events("");
    if (c.skin) {
      gp->BikeHalmet2();
      gp->BUyHelmat();
    } else {
      gp->nextteam();
      gp->BUYCAR();
    }
    std::vector<std::string> sounds = g.events("sound Purchase");
    const auto& items = gp->flourish->items();
    if (!c.bought) {
      EXPECT_TRUE(sounds.empty());
      EXPECT_TRUE(items.empty());
      continue;
    }
    EXPECT_EQ(sounds, std::vector<std::string>{"sound Purchase 1"});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, pf::FlourishKind::burst);
    pf::Vec3 at = gp->flourish->object().transform().position();
    EXPECT_EQ(items[0].from, (pf::Vec2{at.x, at.y}));
    EXPECT_TRUE(gp->flourish->shown()) << "over the garage, above its dialogs";
  }
}

TEST(ClaimFlourish, EachClaimOfTheMenusRewardsBurstsWithItsSoundAndAClaimTooEarlyDoesNot) {
  Game g;
  g.eng.start("MainMenu");
  g.frames(2);
  auto* cal = g.eng.find_of_type<DailyRewardManage>();
  TimeReward* timed = g.eng.kept<TimeReward>().get();
  ASSERT_TRUE(cal && timed);
  ASSERT_TRUE(cal->flourish && timed->flourish);
  g.events("");

  cal->AvailDailyReward();  // day 1 is there at once
  EXPECT_EQ(g.events("sound Claim"), std::vector<std::string>{"sound Claim 1"});
  ASSERT_EQ(cal->flourish->items().size(), 1u);
  EXPECT_EQ(cal->flourish->items()[0].kind, pf::FlourishKind::burst);
  EXPECT_TRUE(cal->flourish->shown()) << "on the claim pop-up, open now";
  cal->AvailDailyReward();  // the day's wait runs
  EXPECT_TRUE(g.events("sound Claim").empty());
  EXPECT_EQ(cal->flourish->items().size(), 1u);

  timed->ClaimReward();  // its first wait runs
  EXPECT_TRUE(g.events("sound Claim").empty());
  EXPECT_TRUE(timed->flourish->items().empty());
  g.eng.clock().set_simulated(g.eng.clock().now() + 60 * 60);
  g.frames(2);
  timed->ClaimReward();
  EXPECT_EQ(g.events("sound Claim"), std::vector<std::string>{"sound Claim 1"});
  ASSERT_EQ(timed->flourish->items().size(), 1u);
  EXPECT_EQ(timed->flourish->items()[0].kind, pf::FlourishKind::burst);
  EXPECT_TRUE(timed->flourish->shown());
}

}  // namespace
