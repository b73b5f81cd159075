// The race scene built in the background, as the "Loading" scene builds it: the progress
// rises in many steps, each one a piece of the scene actually built, and ends at 1 with the
// race scene active.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "tests/temp_dir.h"

namespace {

void build_waiting_room(pf::SceneBuilder& b) { b.object("WaitingRoom"); }
PF_SCENE("RaceLoadTestWaitingRoom", build_waiting_room);

// What the engine holds: every camera, renderer, canvas, light, emitter and sound source built
// so far, the building scene's too, and every picture painted.
size_t listed(pf::Engine& eng) {
  return eng.cameras().items().size() + eng.renderers().items().size() + eng.canvases().items().size() +
         eng.lights().items().size() + eng.particles().items().size() + eng.audio_sources().items().size() +
         eng.textures().all().size();
}

class RaceLoad : public ::testing::TestWithParam<int> {
 protected:
};

TEST_P(RaceLoad, ProgressRisesStepByStepWithTheWorkAndEndsAtOne) {
  testkit::TempDir dir("brindle-race-load");
  pf::Engine eng(pf::EngineConfig{dir.path.string()});
  RunState::of(eng).choice = GetParam();
  eng.start("RaceLoadTestWaitingRoom");
  std::shared_ptr<const pf::SceneLoad> load = eng.load_scene_async("Race");
  ASSERT_FALSE(load->failed);

  std::vector<float> steps;  // each new progress value, in order
  size_t built = listed(eng);
  for (int frame = 0; frame < 500 && !load->done; ++frame) {
    const float before = load->progress;
    eng.frame(1.0f / 60);
    const size_t now = listed(eng);
    if (load->progress != before) {
      steps.push_back(load->progress);
      EXPECT_GT(load->progress, before) << "frame " << frame;
      EXPECT_GT(now, built) << "the step to " << load->progress << " built nothing";
    }
    built = now;
    if (!load->done) {
      EXPECT_EQ(eng.active_scene_name(), "RaceLoadTestWaitingRoom");
    }
  }
  ASSERT_TRUE(load->done);
  EXPECT_EQ(eng.active_scene_name(), "Race");
  EXPECT_GE(steps.size(), 10u);
  ASSERT_FALSE(steps.empty());
  EXPECT_FLOAT_EQ(steps.back(), 1.0f);
  EXPECT_EQ(load->progress, 1.0f);
  EXPECT_NE(eng.find("QuestManager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothModes, RaceLoad, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Horse" : "Bike"; });

}  // namespace
