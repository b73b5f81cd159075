// The scenes that show the motion scripts: every script is at work somewhere, the gallery's
// crowd, hold buttons and gate switch respond, and the menu decorations build on any canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "riders/follow_cameras.h"
#include "riders/motion_scripts.h"
#include "scenes/menu_decorations.h"
#include "scenes/scene_kit.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Registered as a scene of its own, so the decorations are built on a bare canvas, without the
// rest of a menu.
void build_decorated_menu(pf::SceneBuilder& b) { add_menu_decorations(b, kit::canvas(b, "Canvas")); }
PF_SCENE("MenuDecorationsProbe", build_decorated_menu);

struct MotionScenesTest : ::testing::Test {
  pf::Engine eng;
  void run_seconds(float s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) eng.frame(kFrame);
  }
  bool has(const char* cls) const {
    const pf::ClassInfo* c = pf::ClassRegistry::instance().find(cls);
    return c && eng.find_instance(*c);
  }
  pf::GameObject& named(const char* name) const {
    pf::GameObject* o = eng.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

TEST_F(MotionScenesTest, EveryMotionScriptRunsInTheGalleryOrTheShowroom) {
  // These are the registered class names and must match letter for letter, odd spellings included.
  const std::vector<const char*> gallery = {
      "smothcameramove", "CameraMove",     "lookAt",        "Target",          "arrow",
      "Rotate",          "RotateObjectC",  "rotation0",     "FreezeRotation",  "UpDownObjectC",
      "moveup",          "Pointer",        "EnemyyPos",     "friendfollow",    "contentanimofff",
      "MoveForwardPlayer", "ImageUpffect", "HideAfterDelay", "DestroyObjectC", "EnableDisableObjects",
      "FootprintSystem", "Footprints",     "audincesound"};
  eng.start("MotionGallery");
  // Long enough for the scripts to start and for a footprint to be laid. HideAfterDelay and
  // DestroyObjectC take their objects away after a while, so a longer run could find them gone.
  run_seconds(1);
  for (const char* cls : gallery) EXPECT_TRUE(has(cls)) << cls << " in the gallery";

  eng.load_scene("Showroom");
  eng.frame(kFrame);
  for (const char* cls : {"CameraLookAt", "Rotateimg", "RotateObjectC", "Pointer", "VehicleSelection"})
    EXPECT_TRUE(has(cls)) << cls << " in the showroom";
}

TEST_F(MotionScenesTest, TheGalleryCrowdCheersWhileTheRiderPassesTheStand) {
  eng.start("MotionGallery");
  auto* crowd = named("CrowdSound").get<pf::AudioSource>();
  ASSERT_NE(crowd, nullptr);
  run_seconds(1);
  EXPECT_FALSE(crowd->enabled());
  // Throws away the events so far, so a "play crowd" found later must come from the ride past the
  // stand.
  eng.events().take();
  // The rider walks to the middle of the track, then runs past the stand.
  run_seconds(12.5f);
  EXPECT_TRUE(crowd->enabled());
  std::vector<std::string> events = eng.events().take();
  EXPECT_NE(std::find(events.begin(), events.end(), "play crowd"), events.end());
  run_seconds(3);
  EXPECT_FALSE(crowd->enabled());
  EXPECT_NE(eng.find_of_type<Footprints>(), nullptr) << "the rider left prints";
}

TEST_F(MotionScenesTest, GalleryHoldButtonsDriveTheBuggyAndTheGateSwitches) {
  eng.start("MotionGallery");
  run_seconds(0.1f);
  pf::GameObject& buggy = named("Buggy");
  pf::Vec3 start = buggy.transform().position();
  auto* forward = named("BuggyForward").get<pf::Button>();
  ASSERT_NE(forward, nullptr);
  forward->press();
  run_seconds(1);
  forward->release();
  // The extra half second shows that the release stops the buggy: still driving at 3 units a
  // second, it would be 1.5 units too far.
  run_seconds(0.5f);
  EXPECT_NEAR(buggy.transform().position().z - start.z, 3, 0.1f);

  // Taken while the gate is shut and kept, because the bar is inactive once the gate opens.
  pf::GameObject& bar = named("GateBar");
  named("OpenGate").get<pf::Button>()->click();
  EXPECT_FALSE(bar.active_self());
  EXPECT_NE(eng.find("GateOpenSign"), nullptr);
  named("CloseGate").get<pf::Button>()->click();
  EXPECT_TRUE(bar.active_self());
  EXPECT_EQ(eng.find("GateOpenSign"), nullptr);
}

TEST_F(MotionScenesTest, MenuDecorationsSpinAndGlideOnTheGivenCanvas) {
  eng.start("MenuDecorationsProbe");
  pf::GameObject& wheel = named("MenuWheel");
  pf::GameObject& hint = named("MenuHint");
  EXPECT_EQ(wheel.parent(), eng.find("Canvas"));
  EXPECT_EQ(hint.parent(), eng.find("Canvas"));
  ASSERT_NE(hint.get<Pointer>(), nullptr);
  float x0 = hint.transform().position().x;
  // Stays under half a second, after which a Pointer turns round and glides back, so the hint is
  // still on its way towards the centre.
  run_seconds(0.45f);
  EXPECT_GT(hint.transform().position().x, x0 + 10) << "glides towards the centre";
  // The absolute value accepts a spin in either direction.
  EXPECT_GT(std::abs(wheel.transform().euler_angles().z), 20);
}

}  // namespace
