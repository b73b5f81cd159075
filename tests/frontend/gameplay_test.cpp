// The garage: opening, stepping through the riders, buying riders and skins.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "platform/media/audio.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

// The garage with every object it switches; the mode is chosen before it opens.
struct Garage {
  // Only a reference, so the Game has to be declared before the Garage and outlive it. The object
  // pointers kept below are not owned here either.
  Game& g;
  gameplay* gp = nullptr;
  pf::GameObject* canvas_obj = nullptr;
  // rings and hrings are indexed by skin number, with the default at 0. buys and hbuys start at
  // skin 1, because the default has no buy button, so skin 3's button is buys[2].
  std::vector<pf::GameObject*> bikes, horses, rings, buys, hrings, hbuys;
  std::vector<std::shared_ptr<pf::Material>> mats;
  pf::GameObject* mesh = nullptr;

  pf::GameObject& o(const std::string& n, pf::GameObject* parent = nullptr) { return g.obj(n, parent); }
  pf::Canvas& canvas(const std::string& n) { return o(n).add<pf::Canvas>(); }

  Garage(Game& game, int choice, int coins) : g(game) {
    RunState::of(g.eng).choice = choice;
    g.prefs().set_int("TotalScore", coins);
    pf::GameObject& host = o("Garage");
    host.add<pf::AudioSource>();
    gameplay& x = host.add<gameplay>();
    gp = &x;
    pf::Canvas& main = canvas("MainCanvas");
    canvas_obj = &main.object();
    o("Backdrop", canvas_obj).add<pf::Image>();
    x.maincanvas = &main;
    x.buycar = &canvas("buycar");
    x.notavail = &canvas("notavail");
    x.notEnoughscr = &canvas("notEnoughscr");
    x.environment = {&o("BikeEnv"), &o("HorseEnv")};
    x.environment[0]->set_active(false);
    x.environment[1]->set_active(false);
    x.background = {"BikeBackdrop", "HorseBackdrop"};
    for (int i = 0; i < 3; ++i) {
      bikes.push_back(&o("Bike" + std::to_string(i)));
      horses.push_back(&o("Horse" + std::to_string(i)));
      x.bikes.push_back(bikes.back());
      x.Horses.push_back(horses.back());
    }
    x.carprice = &o("Price", canvas_obj).add<pf::Text>();
    x.carprice->text = "scene text";
    x.PlayerLevel = &o("Hint", canvas_obj).add<pf::Text>();
    x.prices = &o("PriceTag");
    x.buy = &o("Buy");
    x.Lock = &o("Lock");
    x.play = &o("Play");
    x.score = &o("Score").add<pf::Text>();
    x.sore1 = &o("Score2").add<pf::Text>();
    x.HealthFiller = &o("Health").add<pf::Image>();
    x.SpeedFiller = &o("Speed").add<pf::Image>();
    x.AttackFiller = &o("Attack").add<pf::Image>();
    x.DefenceFiller = &o("Defence").add<pf::Image>();
    mesh = &o("RiderMesh");
    mesh->add<pf::MeshRenderer>();
    o("Helmet", mesh).add<pf::MeshRenderer>();
    x.B1 = mesh;
    x.H1 = mesh;
    for (int i = 0; i <= 5; ++i) {
      auto m = std::make_shared<pf::Material>();
      m->name = "Skin" + std::to_string(i);
      mats.push_back(m);
    }
    x.DefaultMaterialBike = mats[0];
    x.BikeM1 = mats[1], x.BikeM2 = mats[2], x.BikeM3 = mats[3], x.BikeM4 = mats[4], x.BikeM5 = mats[5];
    x.DefaultMaterialHorse = mats[0];
    x.M1 = mats[1], x.M2 = mats[2], x.M3 = mats[3];
    for (int i = 0; i <= 5; ++i) rings.push_back(&o("BRing" + std::to_string(i)));
    x.BRingDefault = rings[0], x.BRing1 = rings[1], x.BRing2 = rings[2], x.BRing3 = rings[3], x.BRing4 = rings[4],
    x.BRing5 = rings[5];
    for (int i = 1; i <= 5; ++i) buys.push_back(&o("BikeBuy" + std::to_string(i)));
    x.BikeBuy1 = buys[0], x.BikeBuy2 = buys[1], x.BikeBuy3 = buys[2], x.BikeBuy4 = buys[3], x.BikeBuy5 = buys[4];
    for (int i = 0; i <= 3; ++i) hrings.push_back(&o("HRing" + std::to_string(i)));
    x.HRingDefault = hrings[0], x.HRing1 = hrings[1], x.HRing2 = hrings[2], x.HRing3 = hrings[3];
    for (int i = 1; i <= 3; ++i) hbuys.push_back(&o("Buy" + std::to_string(i)));
    x.Buy1 = hbuys[0], x.Buy2 = hbuys[1], x.Buy3 = hbuys[2];
    x.BikeBuyPanel = &o("BikeBuyPanel");
    x.HorseBuyPanel = &o("HorseBuyPanel");
    x.PurchaseSure = &o("PurchaseSure");
    x.HorseHelmatUnlockPanel = &o("HorseHelmatUnlockPanel");
    x.PurchaseSure->set_active(false);
    x.HorseHelmatUnlockPanel->set_active(false);
    g.frames(1);
    g.eng.events().take();
  }
  gameplay& gpr() { return *gp; }
  bool shown(const pf::ObjRef& r) { return r && r->active_self(); }
  int coins() { return g.prefs().get_int("TotalScore"); }
};

TEST(Garage, OpeningInBikeModeShowsRiderZeroAndResetsTheSelection) {
  Game g;
  RunState::of(g.eng).count = 2;
  RunState::of(g.eng).HelmetNumber = 4;
  RunState::of(g.eng).HorseHelmatNumber = 3;
  g.prefs().set_int("car1", 1);
  Garage s(g, 0, 150);
  gameplay& x = s.gpr();
  EXPECT_EQ(RunState::of(g.eng).count, 0);
  EXPECT_EQ(RunState::of(g.eng).HelmetNumber, 0);
  EXPECT_EQ(RunState::of(g.eng).HorseHelmatNumber, 0);
  EXPECT_TRUE(s.bikes[0]->active_self());
  EXPECT_FALSE(s.bikes[1]->active_self());
  EXPECT_TRUE(x.environment[0]->active_self());
  EXPECT_FALSE(x.environment[1]->active_self());
  EXPECT_EQ(s.canvas_obj->children()[0]->get<pf::Image>()->sprite, "BikeBackdrop");
  EXPECT_TRUE(s.shown(x.BikeBuyPanel));
  EXPECT_FALSE(s.shown(x.HorseBuyPanel));
  EXPECT_FALSE(s.shown(x.buy) || s.shown(x.Lock) || s.shown(x.prices));
  EXPECT_FALSE(x.buycar->enabled || x.notavail->enabled || x.notEnoughscr->enabled);
  EXPECT_EQ(x.purchasedcar1, 1);
  EXPECT_EQ(x.score->text, "150");
  EXPECT_EQ(x.carprice->text, "scene text") << "left as laid out until the first step";
  EXPECT_FLOAT_EQ(x.HealthFiller->fill_amount(), 0.6f);
  EXPECT_FLOAT_EQ(x.AttackFiller->fill_amount(), 0.5f);
}

TEST(Garage, OpeningInHorseModeShowsTheHorses) {
  Game g;
  // The saved mode and mainmenu::choice, set through the constructor's second argument, agree
  // here, as they do after the menu's horse button.
  g.prefs().set_int("mode", 1);
  Garage s(g, 1, 0);
  gameplay& x = s.gpr();
  EXPECT_TRUE(s.horses[0]->active_self());
  EXPECT_TRUE(x.environment[1]->active_self());
  EXPECT_EQ(s.canvas_obj->children()[0]->get<pf::Image>()->sprite, "HorseBackdrop");
  EXPECT_FALSE(s.shown(x.BikeBuyPanel));
  EXPECT_TRUE(s.shown(x.HorseBuyPanel));
  EXPECT_EQ(x.score->text, "0");
}

// Stepping forward from a fresh install: rider 1 and 2 are for sale; the ends only click.
TEST(Garage, SteppingShowsEachRidersCard) {
  Game g;
  Garage s(g, 0, 0);
  gameplay& x = s.gpr();
  x.backteam();
  EXPECT_EQ(x.p, 0);
  EXPECT_EQ(s.g.events("sound ButtonClick").size(), 1u);
  x.nextteam();
  EXPECT_EQ(RunState::of(g.eng).count, 1);
  EXPECT_EQ(x.carprice->text, "2,000");
  EXPECT_EQ(x.PlayerLevel->text, "This Player Will unlock after 2nd level");
  EXPECT_TRUE(s.shown(x.buy) && s.shown(x.Lock) && s.shown(x.prices));
  EXPECT_FALSE(s.shown(x.play));
  EXPECT_FALSE(s.bikes[0]->active_self());
  EXPECT_TRUE(s.bikes[1]->active_self());
  EXPECT_FLOAT_EQ(x.SpeedFiller->fill_amount(), 0.8f);
  x.nextteam();
  EXPECT_EQ(x.carprice->text, "3,000");
  EXPECT_EQ(x.PlayerLevel->text, "This Player Will unlock after 4rth level");
  EXPECT_FLOAT_EQ(x.DefenceFiller->fill_amount(), 1.0f);
  s.g.eng.events().take();
  x.nextteam();
  EXPECT_EQ(x.p, 2);
  EXPECT_EQ(RunState::of(g.eng).count, 2);
  EXPECT_EQ(s.g.events("sound ButtonClick").size(), 1u);
  x.backteam();
  x.backteam();
  EXPECT_EQ(x.carprice->text, "FREE");
  EXPECT_TRUE(s.shown(x.play));
  EXPECT_FALSE(s.shown(x.buy) || s.shown(x.Lock) || s.shown(x.prices));
}

// confirm_offered tells which canvas bikeselect must open: buycar when true, notavail when false.
struct BuyCase {
  int rider;
  int coins;
  bool confirm_offered;
};

// Rider 1 costs 2000 and rider 2 costs 3000, and a balance equal to the price is enough. The cases
// one coin below pin that edge. With INT_MIN, subtracting the price before comparing would
// overflow, so the balance has to be compared with the price directly.
TEST(Garage, TheBuyButtonOffersTheConfirmationOnlyWhenTheBalanceCoversThePrice) {
  const std::vector<BuyCase> cases = {
      {1, 2000, true}, {1, 1999, false}, {2, 3000, true}, {2, 2999, false}, {1, INT_MIN, false}, {2, INT_MAX, true},
  };
  for (const BuyCase& c : cases) {
    SCOPED_TRACE("rider " + std::to_string(c.rider) + " with " + std::to_string(c.coins));
    Game g;
    Garage s(g, 0, c.coins);
    gameplay& x = s.gpr();
    // Opening selects rider 0, so the number of steps equals the index of the rider wanted.
    for (int i = 0; i < c.rider; ++i) x.nextteam();
    x.bikeselect();
    EXPECT_EQ(x.buycar->enabled, c.confirm_offered);
    EXPECT_EQ(x.notavail->enabled, !c.confirm_offered);
    EXPECT_EQ(s.coins(), c.coins) << "nothing paid yet";
  }
}

// The whole purchase in order: step to the rider, ask, confirm. 2000 - 2000 leaves 0, and the
// saved flag, the field, the score text and the card must all agree at once, without another
// frame.
TEST(Garage, ConfirmingRiderOneWithExactlyTwoThousandLeavesNothingAndOwnsIt) {
  Game g;
  Garage s(g, 0, 2000);
  gameplay& x = s.gpr();
  x.nextteam();
  x.bikeselect();
  x.BUYCAR();
  EXPECT_EQ(s.coins(), 0);
  EXPECT_EQ(g.prefs().get_int("car1"), 1);
  EXPECT_EQ(x.purchasedcar1, 1);
  EXPECT_EQ(x.score->text, "0");
  EXPECT_FALSE(x.buycar->enabled);
  EXPECT_TRUE(x.maincanvas->enabled);
  EXPECT_TRUE(s.shown(x.play));
  EXPECT_FALSE(s.shown(x.buy) || s.shown(x.Lock) || s.shown(x.prices));
}

// Reached without the check (the driver, a stale dialog), the confirmation pays nothing.
TEST(Garage, AConfirmationTheBalanceDoesNotCoverPaysNothing) {
  for (int coins : {1999, 0, -1, INT_MIN}) {
    SCOPED_TRACE(coins);
    Game g;
    Garage s(g, 0, coins);
    gameplay& x = s.gpr();
    // bikeselect is skipped on purpose, so BUYCAR has to check the balance by itself. For 1999
    // coins the price of 2000 is one too many, and the refusal opens notavail.
    x.nextteam();
    x.BUYCAR();
    EXPECT_EQ(s.coins(), coins);
    EXPECT_EQ(g.prefs().get_int("car1"), 0);
    EXPECT_TRUE(x.notavail->enabled);
  }
}

// Riders can be bought out of order. In horse mode the purchase is saved under "Horse2" and leaves
// "car2" alone, so the two modes keep separate ownership. 3500 - 3000 leaves 500.
TEST(Garage, RiderTwoBoughtFirstShowsOwnedAfterSteppingBackAndForth) {
  Game g;
  g.prefs().set_int("mode", 1);
  Garage s(g, 1, 3500);
  gameplay& x = s.gpr();
  x.nextteam();
  x.nextteam();
  x.bikeselect();
  x.BUYCAR();
  EXPECT_EQ(s.coins(), 500);
  EXPECT_EQ(g.prefs().get_int("Horse2"), 1);
  EXPECT_EQ(g.prefs().get_int("car2"), 0);
  // Stepping away and back redraws the card, so the result comes from the ownership just recorded
  // and not from what the purchase left on screen.
  x.backteam();
  EXPECT_EQ(x.carprice->text, "2,000") << "rider 1 still for sale";
  x.nextteam();
  EXPECT_EQ(x.carprice->text, "FREE");
  EXPECT_TRUE(s.shown(x.play));
  EXPECT_TRUE(s.horses[2]->active_self());
  EXPECT_FALSE(s.horses[1]->active_self());
}

TEST(Garage, SteppingForwardOntoAnOwnedRiderOneSaysFree) {
  Game g;
  g.prefs().set_int("car1", 1);
  Garage s(g, 0, 0);
  s.gpr().nextteam();
  // For rider 1 the spelling depends on the direction: stepping 0 to 1 writes "Free", stepping 2
  // to 1 writes "FREE". A change that merges the two paths will show up here.
  EXPECT_EQ(s.gpr().carprice->text, "Free");
  s.gpr().nextteam();
  s.gpr().backteam();
  EXPECT_EQ(s.gpr().carprice->text, "FREE");
}

// Only 0 (for sale) and 1 (owned) redraw the card. With 2 or -1 the marker text and the hidden buy
// button survive, while the rider model still changes.
TEST(Garage, AnOwnedFlagOutsideZeroAndOneLeavesTheCardAsItWas) {
  for (int flag : {2, -1}) {
    Game g;
    g.prefs().set_int("car1", flag);
    Garage s(g, 0, 0);
    gameplay& x = s.gpr();
    x.nextteam();
    EXPECT_EQ(x.carprice->text, "scene text");
    EXPECT_FALSE(s.shown(x.buy));
    EXPECT_TRUE(s.bikes[1]->active_self()) << "the rider is still shown";
  }
}

TEST(Garage, SkinsArePreviewedWithoutOwningThem) {
  Game g;
  Garage s(g, 0, 0);
  gameplay& x = s.gpr();
  x.BikeHalmet3();
  EXPECT_EQ(RunState::of(g.eng).HelmetNumber, 3);
  EXPECT_EQ(s.mesh->get<pf::MeshRenderer>()->material, s.mats[3]);
  EXPECT_EQ(s.mesh->children()[0]->get<pf::MeshRenderer>()->material, s.mats[3]);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(s.rings[static_cast<size_t>(i)]->active_self(), i == 3) << i;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.buys[static_cast<size_t>(i - 1)]->active_self(), i == 3) << i;
  x.BuyBikeHelmat1();
  EXPECT_TRUE(x.notEnoughscr->enabled);
  EXPECT_FALSE(s.shown(x.PurchaseSure));
  x.BikeHelmatDefault();
  EXPECT_EQ(RunState::of(g.eng).HelmetNumber, 0);
  EXPECT_EQ(s.mesh->get<pf::MeshRenderer>()->material, s.mats[0]);
  EXPECT_TRUE(s.rings[0]->active_self());
  for (auto* b : s.buys) EXPECT_FALSE(b->active_self());
}

// left is coins minus the price: bike skin 5 costs 1000 and skin 1 costs 200 (250 - 200 = 50),
// while horse skin 3 costs 600 and skin 2 costs 400 (401 - 400 = 1).
struct SkinCase {
  int choice;
  int skin;
  int coins;
  const char* key;
  int left;
};

TEST(Garage, BuyingASkinTakesItsPriceAndHidesItsBuyButton) {
  const std::vector<SkinCase> cases = {
      {0, 5, 1000, "BikeFiveMaterial", 0},
      {0, 1, 250, "BikeOneMaterial", 50},
      {1, 3, 600, "HorseThreeMaterial", 0},
      {1, 2, 401, "HorseTwoMaterial", 1},
  };
  for (const SkinCase& c : cases) {
    SCOPED_TRACE(c.key);
    Game g;
    Garage s(g, c.choice, c.coins);
    gameplay& x = s.gpr();
    const bool bike = c.choice == 0;
    // The two modes have separate confirmation objects, so the one to watch depends on the mode.
    const pf::ObjRef& confirm = bike ? x.PurchaseSure : x.HorseHelmatUnlockPanel;
    const pf::ClassInfo* cls = pf::registered_class<gameplay>;
    std::string select = bike ? "BikeHalmet" + std::to_string(c.skin) : "Horse" + std::to_string(c.skin);
    // The select method is called by its registered name, built from the skin number, such as
    // "BikeHalmet5" or "Horse3". Renaming one of these methods, or dropping it from the
    // registration, breaks this test.
    cls->op(select)->call(x, 0);
    pf::GameObject* buy = bike ? s.buys[static_cast<size_t>(c.skin - 1)] : s.hbuys[static_cast<size_t>(c.skin - 1)];
    EXPECT_TRUE(buy->active_self());
    if (bike) x.BuyBikeHelmat1(); else x.BuyHorseHelmat1();
    EXPECT_TRUE(confirm->active_self());
    if (bike) x.BUyHelmat(); else x.BUyHorseHelmat();
    EXPECT_EQ(s.coins(), c.left);
    EXPECT_EQ(g.prefs().get_int(c.key), 1);
    EXPECT_FALSE(confirm->active_self());
    EXPECT_FALSE(buy->active_self());
  }
}

// BUyHelmat is called without the question before it, so it must check the price itself. 999 is
// one short of skin 5's 1000, and INT_MIN would wrap if the price were taken off first.
TEST(Garage, ASkinConfirmationTheBalanceDoesNotCoverPaysNothing) {
  for (int coins : {999, INT_MIN}) {
    Game g;
    Garage s(g, 0, coins);
    gameplay& x = s.gpr();
    x.BikeHalmet5();
    x.BUyHelmat();
    EXPECT_EQ(s.coins(), coins);
    EXPECT_EQ(g.prefs().get_int("BikeFiveMaterial"), 0);
    EXPECT_TRUE(x.notEnoughscr->enabled);
  }
}

TEST(Garage, DialogsCloseWithoutBuying) {
  Game g;
  Garage s(g, 0, 5000);
  gameplay& x = s.gpr();
  x.nextteam();
  x.bikeselect();
  x.DNTBUYCAR();
  EXPECT_FALSE(x.buycar->enabled);
  EXPECT_TRUE(x.maincanvas->enabled);
  // This opens the shortage canvas even with 5000 coins, so the balance plays no part in it.
  x.buyflycar();
  EXPECT_TRUE(x.notEnoughscr->enabled);
  x.OK();
  EXPECT_FALSE(x.notEnoughscr->enabled);
  // Opened by hand, since 5000 coins cover both riders and bikeselect would not show it.
  x.notavail->enabled = true;
  s.g.eng.events().take();
  x.PopUpOk();
  EXPECT_FALSE(x.notavail->enabled);
  EXPECT_TRUE(s.g.events("sound").empty()) << "PopUpOk plays no click";
  EXPECT_EQ(s.coins(), 5000);
}

TEST(Garage, PlayHidesTheMainPanelAndOpensTheLevelSelectHalfASecondLater) {
  Game g;
  Garage s(g, 0, 0);
  gameplay& x = s.gpr();
  x.MainPanel = &g.obj("MainPanel");
  x.playlevel();
  EXPECT_FALSE(x.MainPanel->active_self());
  // Half a second is 30 frames of 1/60. After 29 the scene must not have changed, and after 31 it
  // must have; the exact frame in between is left open, because the summed frame times are
  // rounded.
  g.frames(29);
  EXPECT_NE(g.eng.active_scene_name(), "CrazyLevelScene");
  g.frames(2);
  EXPECT_EQ(g.eng.active_scene_name(), "CrazyLevelScene");
}

// Driver-set indices far outside the roster step without overflow or a wrong element.
TEST(Garage, RiderIndicesFromOutsideStepSafely) {
  Game g;
  Garage s(g, 0, 0);
  gameplay& x = s.gpr();
  x.p = INT_MAX;
  RunState::of(g.eng).count = INT_MAX;
  x.nextteam();
  EXPECT_EQ(x.p, INT_MAX);
  x.p = INT_MIN;
  RunState::of(g.eng).count = INT_MIN;
  x.backteam();
  EXPECT_EQ(x.p, INT_MIN);
  x.bikeselect();
  x.BUYCAR();
  x.playAnimAndSound();
  EXPECT_EQ(s.coins(), 0);
  RunState::of(g.eng).HelmetNumber = 7;
  x.BuyBikeHelmat1();
  x.BUyHelmat();
  EXPECT_EQ(s.coins(), 0);
}

}  // namespace
