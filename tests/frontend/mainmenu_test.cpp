// The main menu: the mode choice, the music toggle, the progress reset and the exit dialog.
#include <gtest/gtest.h>

#include <climits>

#include "frontend/mainmenu.h"
#include "frame/run_state.h"
#include "platform/media/audio.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

// The menu's own object with its source, a mode panel, dialogs and the music toggle.
struct Menu {
  // The references are bound in declaration order. host must precede audio and menu, which are
  // added to it, and music must precede its two children.
  Game& g;
  pf::GameObject& host;
  pf::AudioSource& audio;
  mainmenu& menu;
  pf::GameObject& panel;
  pf::GameObject& exit_canvas;
  pf::GameObject& reset_canvas;
  pf::GameObject& policy;
  pf::GameObject& music;
  pf::GameObject& music_on;
  pf::GameObject& music_off;
  pf::Text& coins;
  pf::Text& coins2;

  // Wires the menu by hand and runs one frame, so each test starts with an opened menu and an
  // empty event list.
  explicit Menu(Game& game)
      : g(game),
        host(g.obj("Menu")),
        audio(host.add<pf::AudioSource>()),
        menu(host.add<mainmenu>()),
        panel(g.obj("PlayerchoicePanel")),
        exit_canvas(g.obj("ExitCanvas")),
        reset_canvas(g.obj("Resetcanvas")),
        policy(g.obj("policy_canvas")),
        music(g.obj("MusicButton")),
        music_on(g.obj("On", &music)),
        music_off(g.obj("Off", &music)),
        coins(g.obj("Coins").add<pf::Text>()),
        coins2(g.obj("Coins2").add<pf::Text>()) {
    menu.PlayerchoicePanel = &panel;
    menu.ExitCanvas = &exit_canvas;
    menu.Resetcanvas = &reset_canvas;
    menu.policy_canvas = &policy;
    menu.musicbtn = &music;
    menu.totalscore = &coins;
    menu.sore1 = &coins2;
    // Objects that a test expects to appear start hidden. The mode panel and the exit dialog are
    // left visible on purpose, so that hiding them is seen to be the work of the opening code.
    reset_canvas.set_active(false);
    policy.set_active(false);
    music_off.set_active(false);
    g.frames(1);
    g.eng.events().take();
  }
  // Counting also empties the event list, so each call covers just the time since the previous
  // one, and other events are lost with it.
  size_t clicks() { return g.events("sound ButtonClick").size(); }
};

TEST(MainMenu, OpeningHidesThePanelsAndRestoresTimeAndVolume) {
  Game g;
  // Time is stopped before the menu opens, as if left over from a paused scene, so the scale of 1
  // below must come from the menu.
  g.eng.set_time_scale(0);
  Menu m(g);
  EXPECT_FALSE(m.panel.active_self());
  EXPECT_FALSE(m.exit_canvas.active_self());
  EXPECT_EQ(g.eng.time_scale(), 1);
  // The helper never sets this field. The menu has to find the source on its own object.
  EXPECT_EQ(m.menu.audio.get(), &m.audio);
  EXPECT_EQ(m.audio.volume(), 1);
}

// The counters always show a number, the store's, from the next frame on.
TEST(MainMenu, CoinTextsFollowTheStoreEveryFrame) {
  for (int coins : {0, 2000, INT_MIN, INT_MAX, -1}) {
    Game g;
    Menu m(g);
    // The first frame has already replaced the text, although no balance was ever saved.
    EXPECT_EQ(m.coins.text, "0");
    g.prefs().set_int("TotalScore", coins);
    g.frames(1);
    EXPECT_EQ(m.coins.text, std::to_string(coins));
    EXPECT_EQ(m.coins2.text, std::to_string(coins));
  }
}

TEST(MainMenu, BikeThenHorseOnALaterVisitSetsTheModeInMemoryAndSaved) {
  Game g;
  {
    Menu m(g);
    m.menu.PlayLevel();
    EXPECT_TRUE(m.panel.active_self());
    m.menu.Player1();
    EXPECT_EQ(RunState::of(g.eng).choice, 0);
    EXPECT_EQ(g.prefs().get_int("mode"), 0);
    EXPECT_TRUE(g.prefs().has_key("mode"));
    EXPECT_EQ(m.clicks(), 2u);
    EXPECT_EQ(g.scene_after_frame(), "InAppPurchase");
  }
  g.eng.load_scene("MainMenu");
  g.frames(2);
  auto* menu = g.eng.find_of_type<mainmenu>();
  ASSERT_NE(menu, nullptr);
  menu->Player2();
  EXPECT_EQ(RunState::of(g.eng).choice, 1);
  EXPECT_EQ(g.prefs().get_int("mode"), 1);
  EXPECT_EQ(g.prefs().get_int("Mode"), 0) << "\"Mode\" is the level select's";
  EXPECT_EQ(g.scene_after_frame(), "InAppPurchase");
}

// "Music" holds 1 for off and 0 for on, so a store without the key means music on. The menu's
// clicks use the same source, and therefore switching it off silences them too.
TEST(MainMenu, MusicOffSilencesTheMenuAndOnBringsItBack) {
  Game g;
  Menu m(g);
  m.menu.musiconoffon();
  EXPECT_EQ(g.prefs().get_int("Music"), 1);
  EXPECT_FALSE(m.music_on.active_self());
  EXPECT_TRUE(m.music_off.active_self());
  EXPECT_FALSE(m.audio.enabled());
  EXPECT_EQ(m.clicks(), 0u) << "no click when switching off";
  m.menu.PlayLevel();
  EXPECT_EQ(m.clicks(), 0u) << "the menu's clicks stop with its source";

  m.menu.musiconoffon();
  EXPECT_EQ(g.prefs().get_int("Music"), 0);
  EXPECT_TRUE(m.music_on.active_self());
  EXPECT_FALSE(m.music_off.active_self());
  EXPECT_TRUE(m.audio.enabled());
  EXPECT_EQ(m.clicks(), 0u) << "the click comes before the source is back";
  // The source is on again by now, so this click is heard, unlike the toggle's own a moment
  // before.
  m.menu.PlayLevel();
  EXPECT_EQ(m.clicks(), 1u);
}

// Every key gets a nonzero value first, so one that was wrongly cleared stands out. Three become
// 0: the coins and the two unlock counters. Level indices, purchases and the music setting stay.
TEST(MainMenu, ResetSetsOnlyCoinsAndUnlockCounters) {
  Game g;
  Menu m(g);
  auto& s = g.prefs();
  s.set_int("TotalScore", 4321);
  s.set_int("Bike", 7);
  s.set_int("horse", 3);
  s.set_int("Quest", 27);
  s.set_int("Quest1", 9);
  s.set_int("car1", 1);
  s.set_int("Horse2", 1);
  s.set_int("BikeThreeMaterial", 1);
  s.set_int("HorseOneMaterial", 1);
  s.set_int("Music", 1);
  // This merely opens the question. Reset then does the work, closes the dialog and shows the
  // policy canvas.
  m.menu.yesrest();
  EXPECT_TRUE(m.reset_canvas.active_self());
  m.menu.Reset();
  EXPECT_FALSE(m.reset_canvas.active_self());
  EXPECT_TRUE(m.policy.active_self());
  EXPECT_EQ(s.get_int("TotalScore"), 0);
  EXPECT_EQ(s.get_int("Bike"), 0);
  EXPECT_EQ(s.get_int("horse"), 0);
  EXPECT_EQ(s.get_int("Quest"), 27);
  EXPECT_EQ(s.get_int("Quest1"), 9);
  EXPECT_EQ(s.get_int("car1"), 1);
  EXPECT_EQ(s.get_int("Horse2"), 1);
  EXPECT_EQ(s.get_int("BikeThreeMaterial"), 1);
  EXPECT_EQ(s.get_int("HorseOneMaterial"), 1);
  EXPECT_EQ(s.get_int("Music"), 1);
  // Reset changes the store; the coin text follows with the next frame.
  g.frames(1);
  EXPECT_EQ(m.coins.text, "0");
}

// Opening and closing take effect when a frame runs the queue, not in the call. Two requests
// before one frame give a single click, and a third with the dialog open gives none.
TEST(MainMenu, ExitDialogGoesThroughTheQueueAndASecondRequestIsIgnored) {
  Game g;
  Menu m(g);
  m.menu.Exitscreen();
  EXPECT_FALSE(m.exit_canvas.active_self()) << "only queued";
  m.menu.Exitscreen();
  g.frames(1);
  EXPECT_TRUE(m.exit_canvas.active_self());
  EXPECT_EQ(m.clicks(), 1u) << "the second request finds the dialog open";
  m.menu.Exitscreen();
  g.frames(1);
  EXPECT_EQ(m.clicks(), 0u);

  // Closing is queued in the same way, so the dialog is still visible until the next frame.
  m.menu.noexit();
  EXPECT_TRUE(m.exit_canvas.active_self());
  g.frames(1);
  EXPECT_FALSE(m.exit_canvas.active_self());
  EXPECT_EQ(m.clicks(), 1u);

  // Quitting is not queued: the request is set when the call returns.
  m.menu.Exit();
  EXPECT_TRUE(g.eng.app().quit_requested());
}

}  // namespace
