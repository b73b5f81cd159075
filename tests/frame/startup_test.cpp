// Start-up: the race loader's progress, the menu's timed bar, the music object, the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>


#include "frame/intro_titles.h"
#include "frame/persistent.h"
#include "frame/scene_loading.h"
#include "frame/startup.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The engine is stepped by hand with this fixed length, so frame counts below are sixtieths of a
// second: 75 frames are 1.25 s.
constexpr float kFrame = 1.0f / 60;

using testkit::TempDir;

// An engine on a fresh data folder, as a launch has; class-wide values as at program start.
struct Game {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  Game() = default;
  ~Game() = default;
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  std::vector<std::string> events() { return eng.events().take(); }
};

// A stand-in race: twenty pieces of work, so a background load reports progress in twentieths.
void build_twenty_parts(pf::SceneBuilder& b) {
  b.object("TrackRoot");
  // Each part copies i, since it may run in a later frame, when the loop variable is gone.
  for (int i = 0; i < 20; ++i)
    b.part([i](pf::SceneBuilder& sb) { sb.object("TrackPiece" + std::to_string(i)); });
}

// A loader whose loading layer is kept across the load, so its end can be seen.
void build_kept_loader(pf::SceneBuilder& b) {
  pf::GameObject& host = b.object("KeptLoader");
  // Only the host carries the component. The layer, bar and filler are below it in the tree and so
  // survive with it.
  host.add<DontDestroyOnloadC>();
  pf::GameObject& layer = b.object("KeptLayer", &host);
  auto& loader = host.add<loadingscene>();
  loader.levelName = "StartupTestRace";
  loader.bar = &b.object("KeptBar", &layer).add<pf::Slider>();
  loader.loadingBarFiller = &b.object("KeptFiller", &layer).add<pf::Image>();
  loader.loadobj = &layer;
}

// Registered by name, so a loader's levelName can refer to it like any other scene.
PF_SCENE("StartupTestRace", build_twenty_parts);
PF_SCENE("StartupTestKeptLoader", build_kept_loader);

// ---- the race loader ----

struct LoadStep {
  float progress;  // what the load reports
  float slider;    // what the slider shows
  float fill;      // what the filler image shows
};

// Steps one frame at a time and compares the bar with the table whenever the slider stands on one
// of its progress values. The filler jumps to 1 above 0.8, while the slider keeps showing the true
// progress: at 0.85 they read 1 and 0.85.
TEST(RaceLoading, SliderFollowsTheLoadAndTheFillerRoundsUpPastEightTenths) {
  Game g;
  g.eng.start("Loading");
  auto* loader = g.eng.find_of_type<loadingscene>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->levelName, "Race") << "the scene names the race it loads";
  loader->levelName = "StartupTestRace";  // before its start, as the scene would set it
  // Held as Ref because the objects go away with the Loading scene during this test; a Ref then
  // tests false, where a raw pointer would dangle.
  pf::Ref<pf::Slider> bar = loader->bar;
  pf::Ref<pf::Image> filler = loader->loadingBarFiller;

  const std::vector<LoadStep> table = {
      {0.5f, 0.5f, 0.5f},
      {0.75f, 0.75f, 0.75f},
      {0.8f, 0.8f, 0.8f},  // not above 0.8: shown as it is
      {0.85f, 0.85f, 1},
      {0.9f, 0.9f, 1},
  };
  std::vector<float> seen;
  // The limit of 40 frames ends the loop if the load never finishes; the scene name check below
  // then fails.
  for (int frame = 0; frame < 40 && g.eng.active_scene_name() == "Loading"; ++frame) {
    g.frames(1);
    // The bar may have been destroyed by the frame just run, so it is tested before each read.
    if (bar) seen.push_back(bar->value());
    if (!bar) break;
    // Matching is by exact float value, so a frame whose progress is not in the table is passed
    // over.
    for (const LoadStep& s : table)
      if (bar->value() == s.progress) {
        EXPECT_FLOAT_EQ(filler->fill_amount(), s.fill) << "at progress " << s.progress;
      }
  }
  // Without this check the fill comparisons above could pass by never running: every row must have
  // been met in some frame.
  for (const LoadStep& s : table)
    EXPECT_NE(std::find(seen.begin(), seen.end(), s.slider), seen.end()) << "progress " << s.progress << " shown";

  EXPECT_EQ(g.eng.active_scene_name(), "StartupTestRace") << "the loaded scene replaces Loading";
  EXPECT_FALSE(bar) << "the loading layer went with the Loading scene";
  EXPECT_EQ(g.eng.find_of_type<loadingscene>(), nullptr);
  // The last of the twenty pieces, numbered from 0, so the whole scene was built.
  EXPECT_NE(g.eng.find("TrackPiece19"), nullptr);
}

TEST(RaceLoading, AKeptLoadingLayerIsHiddenOnceTheLoadIsDone) {
  Game g;
  g.eng.start("StartupTestKeptLoader");
  auto* loader = g.eng.find_of_type<loadingscene>();
  ASSERT_NE(loader, nullptr);
  pf::ObjRef layer = loader->loadobj;
  int frames = 0;
  while (g.eng.active_scene_name() != "StartupTestRace" && frames < 40) {
    g.frames(1);
    ++frames;
    // Asked again after the step, because the frame that ends the load changes the active scene
    // and the layer is no longer required to be shown.
    if (g.eng.active_scene_name() != "StartupTestRace") {
      ASSERT_TRUE(layer);
      EXPECT_TRUE(layer->active_self()) << "shown while loading, frame " << frames;
    }
  }
  ASSERT_EQ(g.eng.active_scene_name(), "StartupTestRace");
  ASSERT_TRUE(layer) << "kept across the load";
  g.frames(1);  // the loader sees the finished load in its next step
  EXPECT_FALSE(layer->active_self());
}

TEST(RaceLoading, ASceneNameThatNamesNoSceneLogsOnceAndKeepsTheLayer) {
  Game g;
  g.eng.start("Loading");
  auto* loader = g.eng.find_of_type<loadingscene>();
  ASSERT_NE(loader, nullptr);
  loader->levelName = "NoSuchTrack";
  // Takes and drops the events of the start, so the log count below covers only the frames that
  // follow.
  g.events();
  // Two seconds of frames, enough to show that the failed load is reported once and not again in
  // each frame.
  g.frames(120);
  std::vector<std::string> logs;
  for (auto& e : g.events())
    if (e.rfind("log ", 0) == 0) logs.push_back(e);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("NoSuchTrack"), std::string::npos) << logs[0];
  EXPECT_EQ(g.eng.active_scene_name(), "Loading");
  ASSERT_TRUE(loader->loadobj);
  EXPECT_TRUE(loader->loadobj->active_in_hierarchy());
}

// ---- the menu's timed bar ----

struct BarCase {
  float speed;
  int frames_to_full;  // at 60 frames a second: 1 / speed seconds
};

TEST(MenuLoadingBar, FillsInOneOverSpeedSecondsThenShowsTheMenu) {
  const std::vector<BarCase> cases = {{0.2f, 300}, {0.25f, 240}, {0.5f, 120}, {1, 60}, {0.3f, 200}};
  for (const BarCase& c : cases) {
    SCOPED_TRACE("Speed " + std::to_string(c.speed));
    Game g;
    pf::GameObject& menu = g.eng.create_object("Menu");
    menu.set_active(false);
    pf::GameObject& layer = g.eng.create_object("Layer");
    auto& filler = g.eng.create_object("Filler", &layer).add<pf::Image>();
    auto& slider = g.eng.create_object("Slider", &layer).add<pf::Slider>();
    slider.set_value(0.6f);  // start() resets both
    // The fields are filled in after add() but before the first frame, where start() runs and
    // needs them.
    auto& bar = layer.add<LoadingOnMainMenu>();
    bar.Speed = c.speed;
    bar.loadingslide = &slider;
    bar.loadingBarFiller = &filler;
    bar.loadobj = &layer;
    bar.MainCanvas = &menu;
    g.eng.set_time_scale(0);  // a paused game: start() sets the scale back to 1

    g.frames(1);  // this frame still ran at scale 0
    EXPECT_EQ(g.eng.time_scale(), 1);
    EXPECT_EQ(filler.fill_amount(), 0);
    EXPECT_EQ(slider.value(), 0);
    // Stops one frame short of full. The frame at scale 0 moved no time, so it is not part of
    // frames_to_full; at Speed 1 this runs 59 frames and the next one completes the bar.
    g.frames(c.frames_to_full - 1);
    EXPECT_LT(filler.fill_amount(), 1);
    EXPECT_TRUE(layer.active_self());
    EXPECT_FALSE(menu.active_self());
    g.frames(1);
    // Compared without tolerance: adding a rounded 1/60 many times can miss 1, so the bar has to
    // end on 1 itself.
    EXPECT_EQ(filler.fill_amount(), 1.0f) << "exactly full";
    EXPECT_FALSE(layer.active_self());
    EXPECT_TRUE(menu.active_self());
  }
}

// ---- the music ----

TEST(Music, OneMusicObjectSurvivesAnyNumberOfMenuVisits) {
  Game g;
  g.eng.start("MainMenu");
  g.frames(1);
  for (int i = 0; i < 6; ++i) {
    g.eng.load_scene(i % 2 ? "MainMenu" : "Splash");
    g.frames(2);
    int copies = 0;
    for (pf::Scene* s : g.eng.loaded_scenes())
      for (auto& o : s->objects())
        if (o->compare_tag("AudioManager")) ++copies;
    EXPECT_EQ(copies, 1) << "after visit " << i;
  }
  ASSERT_TRUE(g.eng.kept<AudioManager>());
  EXPECT_EQ(g.eng.kept<AudioManager>()->object().scene(), &g.eng.persistent_scene());
  int plays = 0;
  for (auto& e : g.events()) plays += e == "play music";
  EXPECT_EQ(plays, 1) << "a copy never starts a second track";
}

struct MusicCase {
  int setting;
  bool was_on;
  bool now_on;
};

TEST(Music, TheMusicSettingSwitchesTheSourceInTheNextFrame) {
  const std::vector<MusicCase> cases = {
      {1, true, false}, {1, false, false}, {0, false, true}, {0, true, true},
      {7, true, true},  {7, false, false}, {-1, false, false}, {2, true, true},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE("Music " + std::to_string(c.setting) + (c.was_on ? " from on" : " from off"));
    Game g;
    g.eng.start("MainMenu");
    g.frames(1);
    ASSERT_TRUE(g.eng.kept<AudioManager>());
    auto* source = g.eng.kept<AudioManager>()->object().get<pf::AudioSource>();
    ASSERT_NE(source, nullptr);
    g.eng.prefs().set_int("Music", c.was_on ? 0 : 1);
    g.frames(1);
    ASSERT_EQ(source->enabled(), c.was_on);
    g.eng.prefs().set_int("Music", c.setting);
    g.frames(1);
    EXPECT_EQ(source->enabled(), c.now_on);
    EXPECT_EQ(source->is_playing(), c.now_on);
  }
}

TEST(Music, EnteringTheMenuSetsTheMusicVolumeAgain) {
  Game g;
  g.eng.start("MainMenu");
  g.frames(1);
  auto* source = g.eng.kept<AudioManager>()->object().get<pf::AudioSource>();
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
  source->set_volume(0.08f);  // as a race sets it
  g.eng.load_scene("Splash");
  g.frames(1);
  EXPECT_FLOAT_EQ(source->volume(), 0.08f) << "nothing else sets it back";
  g.eng.load_scene("MainMenu");
  g.frames(1);
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

// ---- the intro ----

TEST(Intro, TheBikeGlidesInThenTheTitlesFadeUpAndTheIntroEndsWithTheMenuWait) {
  Game g;
  g.eng.start("MainMenu");
  auto* intro = g.eng.find_of_type<IntroTitles>();
  ASSERT_NE(intro, nullptr);
  auto bike_x = [&] { return intro->bike->transform().position().x; };
  // No frame has run yet: the bike is already at its starting place and the title clear, so the
  // first picture shows neither in its final state.
  EXPECT_FLOAT_EQ(bike_x(), intro->bikeFromX);
  EXPECT_FLOAT_EQ(intro->title->color.a, 0);

  g.frames(75);  // halfway through the glide: past the middle, as it slows down on arrival
  EXPECT_GT(bike_x(), (intro->bikeFromX + intro->bikeToX) / 2);
  EXPECT_LT(bike_x(), intro->bikeToX);
  EXPECT_FLOAT_EQ(intro->title->color.a, 0);

  // Brings the total to 195 frames: 150 for the glide and 45 of the title's fade. Alpha 0.5 at
  // that point means a full fade of 90 frames, or 1.5 s.
  g.frames(150 - 75 + 45);  // 2.5 s glide, then half of the title's fade
  EXPECT_FLOAT_EQ(bike_x(), intro->bikeToX);
  EXPECT_NEAR(intro->title->color.a, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(intro->tagline->color.a, 0);

  // Stops at frame 479, the last one on which the intro is still up. The single frame after it is
  // number 480, at 8 s, where both objects must change together.
  g.frames(480 - 195 - 1);
  auto* video = g.eng.find_of_type<PlayVideo>();
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(intro->object().active_in_hierarchy());
  EXPECT_FALSE(video->LoadingCanvas->active_self());
  g.frames(1);
  EXPECT_FALSE(intro->object().active_in_hierarchy()) << "the intro and the menu's wait end in one frame";
  EXPECT_TRUE(video->LoadingCanvas->active_self());
  EXPECT_FLOAT_EQ(intro->tagline->color.a, 1);
}

}  // namespace
