// The race tutorials (first step, OK through the pages, skip, highlights), the white flash,
// the opening cut-scene's timing and camera placement, the bike cut-scene trigger and the
// celebration camera's views on the ghost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "race/cutscenes.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "race/tutorials.h"
#include "riders/follow_cameras.h"
#include "riders/ghost.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Plays the race's tutorials, white flash and cut-scenes frame by frame and checks what is
// visible, stored or set at given moments. RaceTest supplies the engine, the manager object and
// the main camera; the tutorial and flash fixtures build on it, and the opening cut-scene fixture
// builds on the flash one. Time passes only when a test runs frames, here 0.02 s long, so
// durations are exact to a frame. The bike and celebration tests also set the globals
// mainmenu::choice and gameplay::count before the code that reads them.
constexpr float kFrame = 1.0f / 50;

using testkit::TempDir;

// The manager object as the race scene has it, with a level manager that is not started (only
// what these behaviours call on it matters here).
struct RaceTest : ::testing::Test {
  // Must be declared before the engine, whose configuration takes this path. Members are destroyed
  // in reverse, so the engine is gone before the directory object is.
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  pf::GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  pf::GameObject* main_cam = nullptr;
  pf::GameObject* info_box = nullptr;

  void SetUp() override {
    manager = &eng.create_object("GameManager");
    manager->add<Quests>();
    qm = &manager->add<QuestManager>();
    qm->set_enabled(false);
    main_cam = &eng.create_object("MainCam");
    qm->cameras.MainCam = main_cam;
    info_box = &eng.create_object("InfoBox");
    info_box->set_active(false);
    qm->display.infoBox = info_box;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
};

// ---- tutorials ----

struct TutorialTest : RaceTest {
  pf::GameObject* panel = nullptr;
  std::vector<pf::GameObject*> pages, controls;
  pf::GameObject* minimap = nullptr;

  // Serves both tutorial classes, which share the field names used here. The pages are not passed
  // to the component but hang under its panel, in order. The last frame lets the component start
  // before a test calls it.
  template <class T>
  T& tutorial(int page_count, int control_count) {
    auto& t = manager->add<T>();
    panel = &eng.create_object("TutorialPanel");
    panel->set_active(false);
    t.tutorialPanel = panel;
    for (int i = 0; i < page_count; ++i) {
      pages.push_back(&eng.create_object("Page" + std::to_string(i), panel));
      pages.back()->set_active(false);
    }
    for (int i = 0; i < control_count; ++i) {
      controls.push_back(&eng.create_object("Control" + std::to_string(i)));
      t.controll.push_back(controls.back());
    }
    minimap = &eng.create_object("MiniMap");
    t.map.push_back(minimap);
    frames(1);
    return t;
  }
  // Joins the indices of the active controls, so "23" means controls 2 and 3. That reads clearly
  // only with ten controls or fewer.
  std::string shown_controls() const {
    std::string s;
    for (size_t i = 0; i < controls.size(); ++i)
      if (controls[i]->active_self()) s += std::to_string(i);
    return s;
  }
  // Returns -1 when no page is active. A second active page records a failure but does not stop
  // the loop, so the last one is returned.
  int shown_page() const {
    int shown = -1;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->active_self()) {
        EXPECT_EQ(shown, -1) << "one page at a time";
        shown = static_cast<int>(i);
      }
    return shown;
  }
};

TEST_F(TutorialTest, BikeTutorialStepsThroughItsPagesThenSetsTheLevelUp) {
  eng.prefs().set_int("Quest", 3);
  Tutorials& t = tutorial<Tutorials>(4, 6);
  t.tutorialOk();
  EXPECT_EQ(eng.prefs().get_int("Tutorial"), 1) << "written at the first step";
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(shown_page(), 0);
  EXPECT_EQ(shown_controls(), "01");
  EXPECT_FALSE(minimap->active_self());
  const char* expected[] = {"23", "4", "5"};
  for (int step = 1; step < 4; ++step) {
    t.tutorialOk();
    EXPECT_EQ(shown_page(), step);
    EXPECT_EQ(shown_controls(), expected[step - 1]);
  }
  EXPECT_EQ(qm->rules.questId, 0) << "the level is not set up during the tutorial";
  t.tutorialOk();  // after the last page
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(qm->rules.questId, 3);
  EXPECT_EQ(qm->rules.levelno, 3);
}

TEST_F(TutorialTest, HorseHighlightsOneControlPerStep) {
  // Eight pages but seven controls, so the eighth step finds nothing to highlight and the last
  // expected string has no digits.
  TutorialHorse& t = tutorial<TutorialHorse>(8, 7);
  const char* expected[] = {"0", "1", "2", "3", "4", "5", "6", ""};
  for (const char* want : expected) {
    t.tutorialOk();
    EXPECT_EQ(shown_controls(), want);
  }
  // The horse tutorial marks itself as seen under its own key and leaves the bike's at 0, so
  // playing one does not suppress the other.
  EXPECT_EQ(eng.prefs().get_int("Tutorial2"), 1);
  EXPECT_EQ(eng.prefs().get_int("Tutorial"), 0);
}

TEST_F(TutorialTest, SkipOnPageTwoOfTheHorseTutorialSetsTheLevelUpAtOnce) {
  eng.prefs().set_int("Quest1", 7);
  TutorialHorse& t = tutorial<TutorialHorse>(7, 7);
  for (int i = 0; i < 3; ++i) t.tutorialOk();
  ASSERT_EQ(shown_page(), 2);
  t.tutorialskip();
  EXPECT_EQ(qm->rules.questId, 7);
  EXPECT_FALSE(panel->active_self());
  EXPECT_FALSE(pages[2]->active_self());
}

TEST_F(TutorialTest, EdgesSetTheLevelUpAnyway) {
  eng.prefs().set_int("Quest", 2);
  Tutorials& t = tutorial<Tutorials>(0, 2);
  t.tutorialOk();  // no pages: the first call already ends it
  EXPECT_EQ(qm->rules.questId, 2);
  EXPECT_FALSE(panel->active_self());
  t.progress = 0;
  qm->rules.questId = 0;
  t.tutorialskip();  // skip before any step: no page to hide, still sets up
  EXPECT_EQ(qm->rules.questId, 2);
  t.controllsetting(9);  // a step with no entries highlights nothing
  EXPECT_EQ(shown_controls(), "");
  t.controllon();
  EXPECT_EQ(shown_controls(), "01");
}

// ---- the white flash ----

struct FlashTest : RaceTest {
  pf::Image* white = nullptr;
  Fadeinout* fade = nullptr;
  void SetUp() override {
    RaceTest::SetUp();
    pf::GameObject& canvas = eng.create_object("Canvas");
    canvas.add<pf::Canvas>();
    white = &eng.create_object("WhiteScreen", &canvas).add<pf::Image>();
    // Built inactive and switched on, as a scene's content wakes: every field set first.
    manager->set_active(false);
    fade = &manager->add<Fadeinout>();
    fade->WhiteScreen = white;
    manager->set_active(true);
    // The first frame lets the flash start, and starting is what hides the white image.
    frames(1);
  }
};

TEST_F(FlashTest, RisesForASecondFallsForASecondThenIsOff) {
  EXPECT_FALSE(white->object().active_self()) << "off when the scene starts";
  fade->Enter();
  EXPECT_TRUE(white->object().active_self());
  EXPECT_FLOAT_EQ(white->alpha(), 0);
  // The alpha climbs by 1 per second, so 0.5 s gives about 0.5. The waits of 0.52 s add a frame
  // past each turning point: 1.02 s is just after the peak, and 2.04 s just after the end.
  seconds(0.5f);
  EXPECT_NEAR(white->alpha(), 0.5f, 0.03f);
  seconds(0.52f);
  EXPECT_GT(white->alpha(), 0.95f);
  seconds(0.5f);
  EXPECT_NEAR(white->alpha(), 0.5f, 0.05f);
  seconds(0.52f);
  EXPECT_FALSE(white->object().active_self());
}

TEST_F(FlashTest, FadeOutIgnoresTheTimeScaleAndThreeFlashesShowAsOne) {
  fade->Enter();
  fade->Enter();
  fade->Exit();
  seconds(1.02f);
  // At this scale the 25 frames add 0.0005 s of scaled time, so a fade that followed the time
  // scale would still be almost fully white instead of half.
  eng.set_time_scale(0.001f);
  for (int i = 0; i < 25; ++i) eng.frame(kFrame);  // half a second of real time
  EXPECT_NEAR(white->alpha(), 0.5f, 0.05f);
  eng.set_time_scale(1);
  // By now 2.62 s have passed in real time. One flash takes two seconds, so three played in turn
  // would still be showing.
  seconds(1.1f);
  EXPECT_FALSE(white->object().active_self());
}

// ---- the opening cut-scene ----

struct OpeningTest : FlashTest {
  LevelCutScenes* cuts = nullptr;
  pf::GameObject* cam[2] = {};
  pf::GameObject* place[2] = {};
  void SetUp() override {
    FlashTest::SetUp();
    cuts = &manager->add<LevelCutScenes>();
    for (int i = 0; i < 2; ++i) {
      cam[i] = &eng.create_object("CutCam" + std::to_string(i));
      cam[i]->add<CameraMove>();
      cam[i]->set_active(false);
      // Gives levels 0 to 4 an entry. Level 2 alone receives positions, and level 30 lies past the
      // end.
      cuts->CutSceneLevel.resize(5);
      cuts->CutSceneCameras.push_back(cam[i]);
      place[i] = &eng.create_object("Place" + std::to_string(i));
      // Place 0 stands at x 10 facing 0 degrees and place 1 at x 20 facing 90, so position and
      // rotation each show which place a camera took.
      place[i]->transform().set_position({10.0f * static_cast<float>(i + 1), 3, -4});
      place[i]->transform().set_euler_angles({10, 90.0f * static_cast<float>(i), 0});
    }
    cuts->CutSceneLevel[2].CameraPositions = {place[0], place[1]};
    manager->get<Quests>()->quest = "Win the race";
    frames(1);
  }
};

TEST_F(OpeningTest, PlacesTheCamerasOfTheLevel) {
  qm->rules.levelno = 2;
  cuts->SetObjectPositions();
  EXPECT_EQ(cuts->levelno, 2);
  EXPECT_FLOAT_EQ(cam[1]->transform().position().x, 20);
  EXPECT_NEAR(cam[1]->transform().euler_angles().y, 90, 0.01f);
  qm->rules.levelno = 30;  // no entry: the cameras stay
  cuts->SetObjectPositions();
  EXPECT_FLOAT_EQ(cam[1]->transform().position().x, 20);
}

TEST_F(OpeningTest, EightSecondsFromSetUpToInfoBox) {
  qm->rules.questId = 2;
  cuts->Level();
  frames(1);
  EXPECT_FALSE(main_cam->active_self());
  EXPECT_TRUE(cam[0]->active_self());
  EXPECT_TRUE(cam[0]->get<CameraMove>()->Left && cam[1]->get<CameraMove>()->Left);
  seconds(3.9f);
  EXPECT_TRUE(cam[0]->active_self()) << "camera 0 shows for 4 s";
  seconds(0.2f);
  EXPECT_FALSE(cam[0]->active_self());
  EXPECT_TRUE(cam[1]->active_self());
  seconds(3.7f);
  EXPECT_TRUE(cam[1]->active_self());
  EXPECT_FALSE(info_box->active_self());
  seconds(0.2f);
  EXPECT_FALSE(cam[1]->active_self());
  EXPECT_TRUE(main_cam->active_self());
  EXPECT_TRUE(info_box->active_self());
}

// A skip at any moment of the cut-scene: the info box at once, the race camera back, the
// cut-scene's cameras, its white and its skip button gone, and nothing of it afterwards.
TEST_F(OpeningTest, ASkipAtAnyMomentOpensTheInfoBoxAtOnce) {
  pf::GameObject& skip = eng.create_object("SkipButton");
  skip.set_active(false);
  cuts->SkipButton = &skip;
  cuts->Skip();
  EXPECT_FALSE(info_box->active_self()) << "no cut-scene runs: nothing to skip";
  // On camera 0, in the first flash, on camera 1, in the second flash.
  for (float at : {0.5f, 3.5f, 4.5f, 7.5f}) {
    SCOPED_TRACE(at);
    qm->rules.questId = 2;
    cuts->Level();
    frames(1);
    EXPECT_TRUE(skip.active_self());
    seconds(at);
    cuts->Skip();
    EXPECT_TRUE(info_box->active_self());
    EXPECT_TRUE(main_cam->active_self());
    EXPECT_FALSE(cam[0]->active_self());
    EXPECT_FALSE(cam[1]->active_self());
    EXPECT_FALSE(white->object().active_self());
    EXPECT_FALSE(skip.active_self());
    info_box->set_active(false);
    seconds(8);
    EXPECT_FALSE(info_box->active_self()) << "the cut-scene's own end does not come";
    EXPECT_FALSE(cam[0]->active_self());
    EXPECT_FALSE(cam[1]->active_self());
    EXPECT_FALSE(white->object().active_self());
    EXPECT_TRUE(main_cam->active_self());
  }
}

// ---- the bike cut-scene ----

TEST_F(RaceTest, BikeCutsceneHandsOverReplaysTheGhostAndOpensTheSuccessBox) {
  RunState::of(eng).choice = 0;
  RunState::of(eng).count = 1;
  qm->rules.levelno = 1;
  pf::GameObject* success = &eng.create_object("SuccessBox");
  success->set_active(false);
  qm->display.successBox = success;
  pf::GameObject& ridden = eng.create_object("PlayerBike");
  Ghost& ghost = ridden.add<Ghost>();
  qm->lineup.Ghostplayer = &ridden;
  auto& follow = main_cam->add<pf::VehicleFollowCamera>();

  pf::GameObject& gate = eng.create_object("BikeCutsceneTrigger");
  gate.add<pf::BoxCollider>().is_trigger = true;
  auto& cut = gate.add<BikeCutscene>();
  pf::GameObject& player = eng.create_object("PlayerRoot");
  cut.Player = &player;
  cut.MainCam = main_cam;
  std::vector<pf::GameObject*> scripted, figures;
  for (int lvl = 0; lvl < 2; ++lvl) {
    scripted.push_back(&eng.create_object("Scripted" + std::to_string(lvl)));
    scripted.back()->set_active(false);
    cut.Levelsmodels.push_back(scripted.back());
    BikeCutscene::Playeronbike riders;
    for (int r = 0; r < 3; ++r) {
      figures.push_back(&eng.create_object("Figure"));
      figures.back()->set_active(false);
      riders.playeronbikea.push_back(figures.back());
    }
    cut.Playeron.push_back(riders);
  }
  pf::GameObject& joystick = eng.create_object("Joystick");
  cut.Joystick = &joystick;
  pf::GameObject& other_fire = eng.create_object("OtherFire");
  auto& off = eng.create_object("ControlsOff").add<ControllsOff>();
  off.Player = &gate;
  off.Singlefire = &other_fire;

  pf::GameObject& bike = eng.create_object("Bike");
  bike.set_tag("Bike");
  bike.transform().set_position({50, 0, 0});
  auto& rb = bike.add<pf::Rigidbody>();
  rb.use_gravity = false;
  rb.is_kinematic = true;
  bike.add<pf::BoxCollider>();
  frames(1);
  EXPECT_EQ(cut.Level, 1) << "taken from the level manager when it starts";
  ghost.playGhostRecording();
  ghost.StartRecording();
  for (int i = 0; i < 10; ++i) {
    ridden.transform().set_position({0, 0, static_cast<float>(i)});
    frames(1);
  }
  EXPECT_TRUE(joystick.active_self());

  bike.transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_TRUE(cut.controlsoff);
  EXPECT_FALSE(bike.active_self());
  EXPECT_TRUE(scripted[1]->active_self());
  EXPECT_FALSE(scripted[0]->active_self());
  EXPECT_TRUE(figures[4]->active_self()) << "level 1's figure of rider 1";
  EXPECT_EQ(follow.target.get(), scripted[1]);
  EXPECT_FLOAT_EQ(follow.distance, 15);
  EXPECT_FALSE(player.active_self());
  EXPECT_FALSE(joystick.active_self());
  EXPECT_FALSE(other_fire.active_self());
  EXPECT_TRUE(fs::exists(dir.path / "Ghost"));
  EXPECT_TRUE(ghost.playRecording);
  EXPECT_FALSE(ghost.recordingFrame);
  seconds(7.9f);
  EXPECT_FALSE(success->active_self());
  seconds(0.2f);
  EXPECT_TRUE(success->active_self());
}

// ---- celebration views ----

TEST_F(RaceTest, CelebrationViewsAreTheGhostsAnchors) {
  for (int mode : {0, 1}) {
    RunState::of(eng).choice = mode;
    RunState::of(eng).count = 0;
    EXPECT_EQ(celebration::bike_views(eng)[0].get(), nullptr) << "no ghost yet";
    Ghost& g = eng.create_object("Rider").add<Ghost>();
    g.CreateGhost();
    pf::GameObject* ghost = eng.find_with_tag("Ghost");
    ASSERT_NE(ghost, nullptr);
    auto views = mode == 0 ? celebration::bike_views(eng) : celebration::horse_views(eng);
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(views[static_cast<size_t>(i)].get(), nullptr);
      EXPECT_EQ(views[static_cast<size_t>(i)]->name(), "CamView" + std::to_string(i + 1));
    }
    eng.destroy_immediate(ghost);
  }
}

}  // namespace
