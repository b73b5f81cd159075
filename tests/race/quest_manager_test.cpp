// The level manager: the clock, the counted start, the outcome flows, progression and panels.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "frontend/clprogress.h"
#include "frame/run_state.h"
#include "platform/media/audio.h"
#include "race/level_table.h"
#include "race/roster.h"
#include "scenes/race/race_hud.h"
#include "scenes/race/statements.h"
#include "services/analytics.h"
#include "tests/race/race_test_kit.h"

using racetest::Race;

namespace {

// A small scene around the manager. Tests feed the finish order by hand: they push "Player" or
// "Enemy" onto Positions and call Check(), so no race has to be ridden.
void build_test_race(pf::SceneBuilder& b) {
  pf::GameObject& manager = b.object("Manager");
  auto& qm = manager.add<QuestManager>();
  manager.add<Quests>().allQuests = race_statements::all_quests();
  manager.add<dogsactive>();
  manager.add<CLProgress>();
  manager.add<pf::AudioSource>();
  race_hud::build(b, qm);
}

PF_SCENE("RaceCoreTest", build_test_race);

// ---- the clock ----

struct TimerCase {
  float seconds;
  const char* text;
};

TEST(RaceTimer, MinutesAndSecondsRoundHalfToEven) {
  const TimerCase cases[] = {
      {90, "01:30"},    {119.6f, "02:00"}, {0, "00:00"},     {59.4f, "00:59"},  {59.5f, "01:00"},
      {0.5f, "00:00"},  {1.5f, "00:02"},   {2.5f, "00:02"},  {61, "01:01"},     {210, "03:30"},
      {3599.6f, "60:00"}, {6000, "100:00"},
      // A sliver below zero in the frame the time runs out shows the empty clock.
      {-0.01f, "00:00"}, {-75, "00:00"}, {NAN, "00:00"}, {1e30f, "1440000:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(RaceDisplay::timer_text(c.seconds), c.text) << c.seconds;
}

// The counted start's steps wait 0.7 + 3 x 1.5 + 0.5 + 0.2 = 5.9 s, so a 90-second level has
// 84.1 s left when the controls come on.
TEST(RaceTimer, TheClockRunsThroughTheCountedStartAndTheControlsComeOnAtItsEnd) {
  Race r;
  r.start(0, 0);
  EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, 90);
  EXPECT_EQ(r.qm().display.TimerText->text, "01:30");
  r.confirm_info_box();
  int frames = 0;
  while (!r.shown(r.qm().display.TimerPanel) && frames < 1000) {
    r.frames(1);
    ++frames;
  }
  // The controls come on in the frame after the start sequence ends, before that frame's tick.
  float at_controls = r.qm().rules.Timeleft + racetest::kFrame;
  float start_length = 0;
  for (float w : RaceRules::kStartWaits) start_length += w;
  EXPECT_NEAR(start_length, 5.9f, 1e-5);
  EXPECT_NEAR(at_controls, 90 - start_length, 1.5f * racetest::kFrame) << frames;
}

TEST(RaceTimer, TheInfoBoxOkWaitsTwoSecondsAndTheClockWaitsForIt) {
  Race r;
  r.start(0, 0);
  r.qm().display.showLevelInfoBox(0);
  r.frames(1);
  EXPECT_TRUE(r.shown(r.qm().display.infoBox));
  EXPECT_FALSE(r.shown(r.qm().display.infoBoxOk));
  r.seconds(1.9f);
  EXPECT_FALSE(r.shown(r.qm().display.infoBoxOk));
  r.seconds(0.2f);
  EXPECT_TRUE(r.shown(r.qm().display.infoBoxOk));
  EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, 90);
}

TEST(RaceTimer, PauseFreezesTheCountdownAndThePauseButtonResumesIt) {
  Race r;
  r.start(0, 0);
  r.confirm_info_box();
  r.seconds(7);
  r.qm().display.PauseMenu();
  r.frames(1);
  EXPECT_TRUE(r.qm().display.showWindow);
  EXPECT_TRUE(r.shown(r.qm().display.pauseWindow));
  float frozen = r.qm().rules.Timeleft;
  r.seconds(10);
  EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, frozen);
  r.qm().display.PauseMenu();
  r.frames(2);
  EXPECT_FALSE(r.shown(r.qm().display.pauseWindow));
  EXPECT_LT(r.qm().rules.Timeleft, frozen);
}

TEST(RaceTimer, TimeOutFiresOnceAndTheClockStaysAtZero) {
  Race r;  // a fresh engine: analytics not ready
  RunState::of(r.eng).IsanalyticsEnaable = true;
  r.start(0, 0);
  r.confirm_info_box();
  r.events();
  r.seconds(91);
  auto ev = r.events();
  EXPECT_EQ(r.qm().display.TimerText->text, "00:00");
  EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, 0);
  EXPECT_FALSE(r.qm().rules.Gameover);
  EXPECT_EQ(r.count(ev, "analytics Level_Failed_Bike_Mode_Level0"), 1);
  r.seconds(3.1f);
  EXPECT_TRUE(r.shown(r.qm().display.gameOver));
  EXPECT_FLOAT_EQ(r.eng.time_scale(), 0.001f);
  r.frames(120);
  EXPECT_EQ(r.qm().display.TimerText->text, "00:00");
  RunState::of(r.eng).IsanalyticsEnaable = false;
}

// ---- outcome ----

TEST(RaceOutcome, TwoOpponentsFirstThenTimeOutGiveOneSoundOnePanelThreeEvents) {
  Race r;  // a fresh engine: analytics not ready
  RunState::of(r.eng).IsanalyticsEnaable = true;
  r.start(0, 1);
  r.confirm_info_box();
  r.seconds(10);
  r.events();
  r.qm().rules.Positions.push_back("Enemy");
  r.qm().rules.Check();
  r.seconds(1);
  r.qm().rules.Positions.push_back("Enemy");
  r.qm().rules.Check();
  // A loss by finish order leaves the clock running behind the panel, down to its time-out.
  EXPECT_TRUE(r.qm().rules.KeepTimming);
  r.qm().rules.Timeleft = 0.5f;
  r.seconds(10);
  auto ev = r.events();
  EXPECT_EQ(r.count(ev, "sound fail_horn 1"), 1);
  EXPECT_EQ(r.count(ev, "analytics Level_Failed_Bike_Mode_Level1"), 3);
  EXPECT_TRUE(r.shown(r.qm().display.gameOver));
  EXPECT_FALSE(r.qm().rules.Gameover);
  RunState::of(r.eng).IsanalyticsEnaable = false;
}

TEST(RaceOutcome, PlayerFirstOnARaceLevelWinsAndShowsTheSuccessBox) {
  Race r;  // a fresh engine: analytics not ready
  RunState::of(r.eng).IsanalyticsEnaable = true;
  r.start(0, 0);
  r.confirm_info_box();
  r.seconds(10);
  r.events();
  r.qm().rules.Positions.push_back("Player");
  r.qm().rules.Check();
  EXPECT_FALSE(r.qm().rules.KeepTimming);
  EXPECT_EQ(r.qm().display.Amount.at(0), 0);  // the "Success" target counted
  r.seconds(2.9f);
  EXPECT_FALSE(r.shown(r.qm().display.successBox));
  r.seconds(0.3f);
  EXPECT_TRUE(r.shown(r.qm().display.successBox));
  auto ev = r.events();
  EXPECT_EQ(r.count(ev, "sound cheer 1"), 1);
  EXPECT_EQ(r.count(ev, "analytics Level_Success_Bike_Mode_Lvl0"), 1);
  EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
  RunState::of(r.eng).IsanalyticsEnaable = false;
}

TEST(RaceOutcome, PlayerFirstOnACoinsLevelWithoutPickupsLoses) {
  Race r;
  r.start(0, 2);
  r.confirm_info_box();
  r.seconds(6);
  r.qm().rules.Positions.push_back("Player");
  r.qm().rules.Check();
  EXPECT_FALSE(r.qm().rules.allowGameOver);
  EXPECT_TRUE(r.qm().rules.KeepTimming);
}

// ---- progression ----

struct ProgressCase {
  int mode, index;
  const char* scene;
};

TEST(RaceProgression, NextSavesTheNextIndexAddsAHundredAndOpensGarageOrLevelSelect) {
  const ProgressCase cases[] = {
      {0, 0, "CrazyLevelScene"}, {0, 1, "InAppPurchase"}, {0, 25, "InAppPurchase"}, {0, 39, "CrazyLevelScene"},
      {1, 6, "InAppPurchase"},   {1, 5, "CrazyLevelScene"}, {1, 10, "InAppPurchase"}, {1, 22, "InAppPurchase"},
  };
  for (const auto& c : cases) {
    Race r;
    r.eng.prefs().set_int("TotalScore", 250);
    r.start(c.mode, c.index);
    const char* key = c.mode == 0 ? "Quest" : "Quest1";
    // Coins credited during the race stay in the balance.
    r.eng.prefs().add_int("TotalScore", 7);
    r.qm().rules.questProgression();
    EXPECT_EQ(r.eng.prefs().get_int(key), c.index + 1) << c.index;
    EXPECT_EQ(r.eng.prefs().get_int("TotalScore"), 357) << c.index;
    EXPECT_EQ(r.qm().display.ScoreText->text, "350");
    r.events();
    r.frames(1);
    EXPECT_EQ(r.requested_scene(), c.scene) << c.mode << " " << c.index;
  }
}

TEST(RaceProgression, HorseLevelTwelveSetsMToSevenBeforeTheUnlockRuns) {
  for (int unlocked : {7, 8}) {
    Race r;
    r.eng.prefs().set_int("horse", unlocked);
    r.start(1, 12);
    r.qm().rules.questProgression();
    EXPECT_EQ(RunState::of(r.eng).M, 7);
    EXPECT_EQ(r.eng.prefs().get_int("horse"), 8);  // raised from 7, left at 8
  }
}

TEST(RaceProgression, BikeUnlockComparesTheWonIndexBeforeItAdvances) {
  struct Case {
    int index, bike_before, bike_after;
  } cases[] = {{0, 0, 1}, {2, 5, 5}, {4, 4, 5}, {30, 12, 13}};
  for (const auto& c : cases) {
    Race r;
    r.eng.prefs().set_int("Bike", c.bike_before);
    r.start(0, c.index);
    r.qm().rules.questProgression();
    EXPECT_EQ(r.eng.prefs().get_int("Bike"), c.bike_after) << c.index;
  }
}

TEST(RaceProgression, HomeKeepsTheLostIndexHomeSuccessSavesTheNextRestartKeepsIt) {
  {
    Race r;
    r.start(0, 3);
    r.events();
    r.qm().rules.Home();
    r.frames(1);
    EXPECT_EQ(r.eng.prefs().get_int("Quest"), 3);
    EXPECT_EQ(r.requested_scene(), "MainMenu");
  }
  {
    Race r;
    r.eng.prefs().set_int("TotalScore", 10);
    r.start(0, 3);
    r.events();
    r.qm().rules.HomeSuccess();
    r.frames(1);
    EXPECT_EQ(r.eng.prefs().get_int("Quest"), 4);
    EXPECT_EQ(r.eng.prefs().get_int("TotalScore"), 110);
    EXPECT_EQ(r.requested_scene(), "MainMenu");
  }
  {
    Race r;
    r.start(1, 9);
    r.events();
    r.qm().rules.Restart();
    r.frames(1);
    EXPECT_EQ(r.eng.prefs().get_int("Quest1"), 9);
    EXPECT_EQ(r.requested_scene(), "Loading");
  }
}

TEST(RaceProgression, ABalanceSavedAtTheIntegerLimitStaysThere) {
  Race r;
  r.eng.prefs().set_int("TotalScore", INT_MAX);
  r.start(0, 0);
  r.qm().rules.questProgression();
  EXPECT_EQ(r.qm().display.TotalScore, INT_MAX);
  EXPECT_EQ(r.qm().display.ScoreText->text, std::to_string(INT_MAX));
}

TEST(RaceProgression, DoubleCoinsCreditsAHundredOnceAndSwapsTheTexts) {
  Race r;
  r.eng.prefs().set_int("TotalScore", 40);
  r.start(0, 0);
  r.qm().offers.coin2xclicked();
  EXPECT_EQ(r.eng.prefs().get_int("TotalScore"), 140);
  EXPECT_FALSE(r.qm().offers.coin2xbtn->active_self());
  EXPECT_FALSE(r.qm().offers.yougotonlevelsuccess->active_self());
  EXPECT_TRUE(r.qm().offers.yougotcoin2x->active_self());
  r.qm().rules.hideSuccessStartNext();
  EXPECT_EQ(r.eng.prefs().get_int("TotalScore"), 240);
}

// ---- the level table ----

TEST(RaceLevels, TimeLimitsAndKindsFollowTheModesCycles) {
  for (int i = 0; i < levels::kLevelCount; ++i) {
    Race r;
    bool horse = i >= 5 && i <= 24;
    r.start(horse ? 1 : 0, i);
    const levels::LevelRow* row = levels::row(i);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, row->time_limit) << i;
    EXPECT_EQ(r.qm().rules.levelno, i);
    EXPECT_EQ(RunState::of(r.eng).name, row->scenery_tag) << i;
    EXPECT_EQ(r.quests().quest, race_statements::all_quests()[static_cast<size_t>(i)].statement);
  }
  EXPECT_FLOAT_EQ(levels::row(0)->time_limit, 90);
  EXPECT_FLOAT_EQ(levels::row(1)->time_limit, 180);
  EXPECT_FLOAT_EQ(levels::row(5)->time_limit, 120);
  EXPECT_FLOAT_EQ(levels::row(8)->time_limit, 210);
  EXPECT_EQ(levels::env_name(levels::row(8)->environment), "Snow");
  EXPECT_EQ(levels::row(26)->hurdle_set, "BikeDesert");
  EXPECT_EQ(levels::row(39)->kind, levels::Kind::close_calls);
  EXPECT_EQ(levels::row(36)->scenery_tag, "city");
  EXPECT_EQ(levels::row(37)->scenery_tag, "City");
}

TEST(RaceLevels, IndicesWithoutLevelDataShowGameCompletedAndNeverStart) {
  for (int index : {INT_MIN, -1, 40, 1000, INT_MAX}) {
    Race r;
    r.start(0, index);
    EXPECT_EQ(r.qm().rules.questId, index);
    EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, 120);
    EXPECT_EQ(r.qm().rules.levelno, 0);
    pf::Text* banner = r.qm().display.gameOverPanel->get_in_children<pf::Text>();
    EXPECT_EQ(banner->text, "Game Completed !");
    r.seconds(3.05f);
    EXPECT_EQ(banner->text, "FROM NOW, ROBOT RULES !");
    EXPECT_FALSE(r.qm().display.panel->active_self());
    r.seconds(60);
    EXPECT_EQ(r.eng.active_scene_name(), "RaceCoreTest");
    EXPECT_FALSE(r.qm().rules.KeepTimming);
  }
}

TEST(RaceLevels, ATableWithFewerEntriesStillSetsTheLevelUpThenCompletes) {
  Race r;
  RunState::of(r.eng).choice = 0;
  r.eng.prefs().set_int("Tutorial", 1);
  r.eng.prefs().set_int("Quest", 39);
  r.eng.start("RaceCoreTest");
  // Before the first frame's start steps: a shorter record list.
  r.quests().allQuests.resize(5);
  r.frames(1);
  EXPECT_FLOAT_EQ(r.qm().rules.Timeleft, 90);
  EXPECT_EQ(RunState::of(r.eng).name, "City");
  EXPECT_EQ(r.qm().display.gameOverPanel->get_in_children<pf::Text>()->text, "Game Completed !");
}

struct BoxCase {
  int index;
  bool coin_box, coin_text, call_box, bike_image, horse_image;
};

TEST(RaceDisplay, ControlsShowTheLevelsBoxes) {
  const BoxCase cases[] = {
      {1, true, false, false, false, false}, {2, true, true, false, false, false},
      {3, false, false, true, true, false},  {8, false, false, true, false, true},
      {20, false, false, true, false, false}, {24, false, false, true, false, false},
      {0, false, false, false, false, false}, {38, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    Race r;
    r.start(c.index >= 5 && c.index <= 24 ? 1 : 0, c.index);
    r.qm().display.ControlsOff();
    r.qm().display.ControlsOn();
    r.frames(1);
    EXPECT_EQ(r.shown(r.qm().display.CoinBox), c.coin_box) << c.index;
    EXPECT_EQ(r.shown(r.qm().display.CoinNumText), c.coin_text) << c.index;
    EXPECT_EQ(r.shown(r.qm().display.ClosecallBox), c.call_box) << c.index;
    EXPECT_EQ(r.shown(r.qm().display.BImage), c.bike_image) << c.index;
    EXPECT_EQ(r.shown(r.qm().display.HImage), c.horse_image) << c.index;
    EXPECT_TRUE(r.shown(r.qm().display.TimerPanel));
    EXPECT_TRUE(r.shown(r.qm().display.Pause));
  }
}

TEST(RaceDisplay, ControlsOffThenOnLeavesThemShownOnePassLater) {
  Race r;
  r.start(1, 5);
  r.qm().display.ControlsOff();
  r.qm().display.ControlsOn();
  EXPECT_FALSE(r.shown(r.qm().display.TimerPanel));  // queued, not done yet
  r.frames(1);
  EXPECT_TRUE(r.shown(r.qm().display.TimerPanel));
  EXPECT_TRUE(r.shown(r.qm().display.SettingButton));
  r.qm().display.SwipeControl();
  r.qm().display.ControlsOff();
  r.qm().display.ControlsOn();
  r.frames(1);
  EXPECT_FALSE(r.qm().display.ButtonControl);
  EXPECT_TRUE(r.shown(r.qm().display.SettingButton));
  EXPECT_FALSE(r.shown(r.qm().display.LeftRightButton));
}

TEST(RaceDisplay, TargetIconsStackDownwardInTheirOrder) {
  Race r;
  r.start(0, 0);
  pf::GameObject* flag = r.qm().display.animals[0].get();
  EXPECT_TRUE(flag->active_self());
  EXPECT_NEAR(flag->transform().local_position().y, 190.13f - 87.36f, 1e-3);
  EXPECT_EQ(flag->get_in_children<pf::Text>()->text, "1");
  r.qm().display.reached("Success");
  EXPECT_EQ(flag->get_in_children<pf::Text>()->text, "0");
  r.qm().display.reached("Success");  // never below zero
  EXPECT_EQ(r.qm().display.Amount[0], 0);
}

// ---- the level records ----

TEST(QuestsRecords, IndicesOutsideTheRecordsLogAndChangeNothing) {
  Race r;
  r.start(0, 0);
  Quests& q = r.quests();
  std::string before = q.quest;
  r.events();
  // Each of the four bad indices must return false, log one line and leave the current quest
  // untouched.
  for (int i : {-1, 40, INT_MAX, INT_MIN}) EXPECT_FALSE(q.setQuest(i));
  EXPECT_EQ(q.quest, before);
  EXPECT_EQ(r.count(r.events(), "log No further quests are added !"), 4);
  EXPECT_TRUE(q.setQuest(3));
  EXPECT_EQ(q.targets, std::vector<std::string>{"Closecall"});
  EXPECT_EQ(q.Amount, std::vector<int>{3});
}

// ---- analytics ----

TEST(RaceAnalytics, StartEventCarriesTheSavedLevelAndOtherModesSendNothing) {
  struct Case {
    int saved_mode;
    const char* line;
  } cases[] = {{0, "analytics Level_Start_Bike_Mode_Level7"}, {1, "analytics Level_Start_Horse_Mode_Level7"},
               {7, nullptr}};
  for (const auto& c : cases) {
    Race r;
    RunState::of(r.eng).IsanalyticsEnaable = true;
    r.eng.prefs().set_int("Quest", 7);
    r.eng.prefs().set_int("Quest1", 7);
    r.eng.prefs().set_int("Tutorial", 1);
    r.eng.prefs().set_int("Mode", c.saved_mode);
    r.eng.start("RaceCoreTest");
    r.frames(1);
    auto ev = r.events();
    int sent = 0;
    for (auto& e : ev) sent += e.rfind("analytics ", 0) == 0;
    EXPECT_EQ(sent, c.line ? 1 : 0) << c.saved_mode;
    if (c.line) {
      EXPECT_EQ(r.count(ev, c.line), 1);
    }
  }
}

TEST(RaceAnalytics, NothingIsSentWhileTheServiceIsNotReady) {
  Race r;
  RunState::of(r.eng).IsanalyticsEnaable = false;
  r.start(0, 0);
  r.qm().rules.GameOver();
  for (auto& e : r.events()) EXPECT_NE(e.rfind("analytics ", 0), 0u) << e;
}

}  // namespace

namespace {

TEST(RacePanels, RateUsOpensTheStorePageAndClosesTheBox) {
  for (const char* op : {"RateUs", "RateUsOnFailed"}) {
    Race r;
    r.start(0, 0);
    r.qm().offers.rateBox->set_active(true);
    r.eng.set_time_scale(0);
    r.events();
    r.qm().class_info()->op(op)->call(r.qm(), 0);
    auto ev = r.events();
    EXPECT_EQ(r.count(ev, "url market://details?id=" + r.eng.app().identifier()), 1) << op;
    EXPECT_FALSE(r.qm().offers.rateBox->active_self());
    EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
  }
}

TEST(RacePanels, TheHorseControlChoiceLastsUntilTheSceneEnds) {
  Race r;
  r.start(1, 5);
  r.qm().display.Setting();
  EXPECT_TRUE(r.qm().display.EasyControlButton->active_self());
  EXPECT_TRUE(r.qm().display.SwipeControlButton->active_self());
  r.qm().display.SwipeControl();
  EXPECT_FALSE(r.qm().display.EasyControlButton->active_self());
  EXPECT_FALSE(r.qm().display.ButtonControl);
  r.qm().display.EasyControl();
  EXPECT_TRUE(r.qm().display.ButtonControl);
}

TEST(RacePanels, TheNotificationGoesOffTheNextFrame) {
  Race r;
  r.start(0, 0);
  r.qm().display.NotifyPanel->set_active(true);
  r.qm().display.NotifyText->text = "Saved!";
  r.qm().display.NotifyPanelOff();
  EXPECT_TRUE(r.qm().display.NotifyPanel->active_self());
  r.frames(1);
  EXPECT_FALSE(r.qm().display.NotifyPanel->active_self());
  EXPECT_EQ(r.qm().display.NotifyText->text, "");
}

TEST(RacePanels, SkipNoReturnsToTheGameOverPanelAndReviveClosesIt) {
  Race r;
  r.start(0, 0);
  r.qm().display.SkipWindow->set_active(true);
  r.qm().display.SkipNo();
  EXPECT_FALSE(r.qm().display.SkipWindow->active_self());
  EXPECT_TRUE(r.qm().display.gameOver->active_self());
  r.qm().display.Revive();
  EXPECT_FALSE(r.qm().display.gameOver->active_self());
}

TEST(RacePanels, ResumeBringsTheCoinBoxBackOnLevelsThatShowItFromTheStart) {
  for (int level : {0, 1}) {
    Race r;
    r.start(0, level);
    r.qm().display.DispatcherPauseMenu();
    r.frames(1);
    EXPECT_FLOAT_EQ(r.eng.time_scale(), 0);
    r.qm().display.Resume();
    r.frames(2);  // the resume, then the controls it queues
    EXPECT_FLOAT_EQ(r.eng.time_scale(), 1);
    EXPECT_FALSE(r.qm().display.pause);
    // Level 0 shows it from the start sequence on; level 1 only with the controls.
    EXPECT_TRUE(r.shown(r.qm().display.CoinBox)) << level;
  }
}

}  // namespace
