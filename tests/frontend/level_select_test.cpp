// The level select's buttons, the level a button saves, and the free-mode lock.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/clmanager.h"
#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "frontend/modes.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

// Buttons on each panel. The case table below relies on it: index 19 is the last button, and 20 is
// the largest playable count.
constexpr int kButtons = 20;

struct LevelSelect {
  Game& g;
  CLManager* cl = nullptr;
  std::vector<pf::GameObject*> panels;

  LevelSelect(Game& game, int choice) : g(game) {
    RunState::of(g.eng).choice = choice;
    pf::GameObject& canvas = g.obj("Canvas");
    canvas.add<pf::Canvas>();
    for (int m = 0; m < 2; ++m) {
      pf::GameObject& panel = g.obj(m ? "HorsePanel" : "BikePanel", &canvas);
      panel.set_active(false);
      for (int i = 0; i < kButtons; ++i) {
        pf::GameObject& b = g.obj("Level" + std::to_string(i), &panel);
        b.add<pf::Image>().sprite = "scene picture";
        b.add<pf::Button>();
        b.add<pf::Animator>().enabled = false;
      }
      panels.push_back(&panel);
    }
    pf::GameObject& host = g.obj("LevelManager");
    host.add<pf::AudioSource>();
    cl = &host.add<CLManager>();
    cl->container = {panels[0], panels[1]};
    cl->levelIcons1 = {"b0", "b1", "b2"};
    cl->levelIcons2 = {"h0", "h1"};
    cl->lockImage = "lock";
  }
  void open() { g.frames(1); }
  pf::GameObject& button(int m, int i) { return *panels[static_cast<size_t>(m)]->children()[static_cast<size_t>(i)]; }
  bool playable(int m, int i) { return button(m, i).get<pf::Button>()->interactable; }
  bool highlighted(int m, int i) { return button(m, i).get<pf::Animator>()->enabled; }
  std::string picture(int m, int i) { return button(m, i).get<pf::Image>()->sprite; }
  int highlights(int m) {
    int n = 0;
    for (int i = 0; i < kButtons; ++i) n += highlighted(m, i);
    return n;
  }
  int playables(int m) {
    int n = 0;
    for (int i = 0; i < kButtons; ++i) n += playable(m, i);
    return n;
  }
};

// With nothing saved the counter reads as 0, and a counter of 0 already makes button 0 playable.
// The remaining 19 get the lock picture.
TEST(LevelSelect, AFreshBikeInstallHasButtonZeroPlayableAndHighlighted) {
  Game g;
  LevelSelect s(g, 0);
  s.open();
  EXPECT_TRUE(s.panels[0]->active_self());
  EXPECT_FALSE(s.panels[1]->active_self()) << "the other panel stays as laid out";
  EXPECT_EQ(g.prefs().get_int("Mode"), 0);
  // An absent key also reads as 0, so this check is what proves that the mode was really written.
  EXPECT_TRUE(g.prefs().has_key("Mode"));
  EXPECT_TRUE(s.playable(0, 0));
  EXPECT_TRUE(s.highlighted(0, 0));
  EXPECT_EQ(s.picture(0, 0), "b0");
  for (int i = 1; i < kButtons; ++i) {
    EXPECT_FALSE(s.playable(0, i)) << i;
    EXPECT_EQ(s.picture(0, i), "lock") << i;
  }
  EXPECT_EQ(s.highlights(0), 1);
}

// One saved state and the marking expected from it. The counter sets how many buttons are
// playable. In Bike mode the highlight comes from quest instead, so the two can disagree.
struct MarkCase {
  int choice;
  int counter;      // "Bike" or "horse"
  int quest;        // "Quest"
  int playable;     // buttons playable
  int highlight;    // highlighted button, -1 none
};

// Button i is playable when i is at most the counter: a counter of 4 opens buttons 0 to 4, five in
// all. The count stops at 20 for larger counters and is 0 for -1. INT_MAX is there because
// computing counter + 1 would overflow.
TEST(LevelSelect, ButtonsUpToTheCounterArePlayableAndOneIsHighlighted) {
  const std::vector<MarkCase> cases = {
      {0, 1, 1, 2, 1},
      {0, 4, 2, 5, 2},
      {0, 0, 3, 1, 3},            // after a reset the highlight may fall on a locked button
      {0, 5, 25, 6, -1},          // from table index 25 on no Bike button is highlighted
      {0, 19, 19, 20, 19},
      {0, 40, 0, 20, 0},          // a counter past the last button leaves all playable
      {0, INT_MAX, 0, 20, 0},
      {0, -1, 0, 0, 0},
      {0, 0, INT_MIN, 1, -1},
      {1, 3, 0, 4, 3},            // Horse Mode highlights the counter, not the level index
      {1, 0, 12, 1, 0},
      {1, INT_MAX, 7, 20, -1},
      {1, -1, 0, 0, -1},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE("choice " + std::to_string(c.choice) + " counter " + std::to_string(c.counter) + " Quest " +
                 std::to_string(c.quest));
    Game g;
    // Each mode has its own counter key, and the case's counter goes under the key of the mode
    // being opened.
    g.prefs().set_int(c.choice ? "horse" : "Bike", c.counter);
    g.prefs().set_int("Quest", c.quest);
    LevelSelect s(g, c.choice);
    s.open();
    EXPECT_EQ(g.prefs().get_int("Mode"), c.choice);
    EXPECT_EQ(s.playables(c.choice), c.playable);
    // The count alone would accept gaps. This checks that the playable buttons are the first ones,
    // without a break.
    for (int i = 0; i < c.playable; ++i) EXPECT_TRUE(s.playable(c.choice, i));
    // Counting the highlights and then checking the position shows that the right button is lit
    // and no other.
    EXPECT_EQ(s.highlights(c.choice), c.highlight < 0 ? 0 : 1);
    if (c.highlight >= 0) {
      EXPECT_TRUE(s.highlighted(c.choice, c.highlight));
    }
  }
}

TEST(LevelSelect, FewerIconsThanButtonsLeaveTheSceneSPicture) {
  Game g;
  // A counter of 20 makes every button playable, so no lock picture hides the result. Buttons 0
  // and 1 get the two horse icons, and button 2 keeps its own picture.
  g.prefs().set_int("horse", kButtons);
  LevelSelect s(g, 1);
  s.open();
  EXPECT_EQ(s.picture(1, 0), "h0");
  EXPECT_EQ(s.picture(1, 1), "h1");
  EXPECT_EQ(s.picture(1, 2), "scene picture");
}

// Mode 7 has no panel in the container, so it must neither be used as an index nor be saved as the
// last mode.
TEST(LevelSelect, AnUnknownModeMarksNothingAndSavesNothing) {
  Game g;
  LevelSelect s(g, 7);
  s.open();
  EXPECT_FALSE(s.panels[0]->active_self());
  EXPECT_FALSE(s.panels[1]->active_self());
  EXPECT_FALSE(g.prefs().has_key("Mode"));
}

// Mode 0 saves under "Quest" and the other modes tried, 7 included, under "Quest1". The index is
// stored unchanged, 12 as 12, and the other key keeps its old value.
TEST(LevelSelect, ALevelButtonSavesItsIndexUnderTheModesKeyAndOpensLoading) {
  for (int choice : {0, 1, 7}) {
    Game g;
    g.prefs().set_int("Quest", 3);
    g.prefs().set_int("Quest1", 4);
    LevelSelect s(g, choice);
    s.open();
    g.eng.events().take();
    s.cl->setLevel(12);
    EXPECT_EQ(g.prefs().get_int("Quest"), choice == 0 ? 12 : 3) << choice;
    EXPECT_EQ(g.prefs().get_int("Quest1"), choice == 0 ? 4 : 12) << choice;
    EXPECT_EQ(g.events("sound ButtonClick").size(), 1u);
    EXPECT_EQ(g.scene_after_frame(), "Loading");
  }
}

TEST(LevelSelect, BackOpensTheGarageAndHomeTheMenu) {
  Game g;
  {
    // The scope merely frees the name s for the second helper. LevelSelect holds pointers and owns
    // none of the objects, so leaving the scope removes nothing from the engine.
    LevelSelect s(g, 0);
    s.open();
    s.cl->back();
  }
  EXPECT_EQ(g.scene_after_frame(), "InAppPurchase");
  LevelSelect s(g, 0);
  s.open();
  s.cl->Home();
  EXPECT_EQ(g.scene_after_frame(), "MainMenu");
}

// ---- the free-mode lock ----

struct LockCase {
  int quest;
  const char* saved;  // "FreeModeLock" before, nullptr: absent
  bool lock_shown;
};

// The edge lies between 8, which keeps the lock, and 9, which lifts it. A saved "unlocked" wins
// over a low index, and a high index replaces a saved "locked".
TEST(Modes, TheFreeModeLockLiftsOnceTheBikeIndexHasBeenAboveEight) {
  const std::vector<LockCase> cases = {
      {0, nullptr, true}, {8, nullptr, true}, {9, nullptr, false}, {INT_MAX, nullptr, false},
      {-1, nullptr, true}, {0, "unlocked", false}, {0, "locked", true}, {0, "", true}, {12, "locked", false},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE("Quest " + std::to_string(c.quest));
    Game g;
    g.prefs().set_int("Quest", c.quest);
    if (c.saved) g.prefs().set_string("FreeModeLock", c.saved);
    pf::GameObject& host = g.obj("ModeScreen");
    auto& modes = host.add<Modes>();
    modes.lockImage = &g.obj("Lock");
    modes.CnvFreeMode = &g.obj("FreePanel");
    g.frames(1);
    EXPECT_EQ(modes.lockImage->active_self(), c.lock_shown);
    // Reaching 9 must also be written to the store, because later visits rely on the saved word
    // and not on the index.
    if (c.quest >= 9) {
      EXPECT_EQ(g.prefs().get_string("FreeModeLock"), "unlocked");
    }
  }
}

// The first screen sees index 9 and saves the unlock. The second sees index 0, so it can hide the
// lock only by reading what the first one saved.
TEST(Modes, TheLockStaysAwayAfterAProgressReset) {
  Game g;
  g.prefs().set_int("Quest", 9);
  {
    auto& modes = g.obj("ModeScreen").add<Modes>();
    modes.lockImage = &g.obj("Lock");
    g.frames(1);
  }
  g.prefs().set_int("Quest", 0);  // a reset leaves the level index, but say it did not
  g.prefs().set_int("Bike", 0);
  auto& again = g.obj("ModeScreen2").add<Modes>();
  again.lockImage = &g.obj("Lock2");
  g.frames(1);
  EXPECT_FALSE(again.lockImage->active_self());
}

TEST(Modes, PanelsAndScenes) {
  Game g;
  auto& modes = g.obj("ModeScreen").add<Modes>();
  modes.lockImage = &g.obj("Lock");
  modes.CnvFreeMode = &g.obj("FreePanel");
  // Hidden before the first frame, so that the show call below has something to change.
  modes.CnvFreeMode->set_active(false);
  g.frames(1);
  modes.showCnvFreeMode();
  EXPECT_TRUE(modes.CnvFreeMode->active_self());
  modes.hideCnvFreeMode();
  EXPECT_FALSE(modes.CnvFreeMode->active_self());
  // The panel is opened again because hideLocker has to close it together with the lock; on a
  // closed panel the check would prove nothing.
  modes.showCnvFreeMode();
  modes.hideLocker();
  EXPECT_FALSE(modes.CnvFreeMode->active_self());
  EXPECT_FALSE(modes.lockImage->active_self());
  modes.playFreeMode();
  EXPECT_EQ(g.scene_after_frame(), "Loading");
}

}  // namespace
