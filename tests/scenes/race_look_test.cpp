// The race's display, panels and tutorial pages wear the front end's look: every picture they
// name is drawn, every button is a rounded one with a display-face label, and every dialog
// casts a shadow. Checked on the real race scene in both modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/mainmenu.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "race/quest_manager.h"
#include "race/roster.h"
#include "race/tutorials.h"
#include "tests/temp_dir.h"

namespace {

// Visits an object before its children and goes down the whole tree. It does not ask whether an
// object is active, so panels that are still hidden are visited too.
void walk(const pf::GameObject& o, const std::function<void(const pf::GameObject&)>& visit) {
  visit(o);
  for (const pf::GameObject* c : o.children()) walk(*c, visit);
}

// Climbs to the topmost parent and joins the names on the way back, for example
// RacePanels/Window/Label, so a failure message tells which of several objects with the same name
// is meant.
std::string path_of(const pf::GameObject& o) {
  return o.parent() ? path_of(*o.parent()) + "/" + o.name() : o.name();
}

class RaceLook : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    int mode = GetParam();
    RunState::of(eng).choice = mode;
    eng.prefs().set_int("Mode", mode);
    eng.prefs().set_int(mode == 0 ? "Tutorial" : "Tutorial2", 1);
    eng.start("Race");
    eng.frame(1.0f / 60);
  }

  // The race display's canvases and both tutorial panels.
  std::vector<const pf::GameObject*> roots() {
    // A lookup that fails puts a null in the list, while a tutorial panel is added only if its
    // component was found.
    std::vector<const pf::GameObject*> out{eng.find("RaceHud"), eng.find("RacePanels")};
    if (auto* t = eng.find_of_type<Tutorials>()) out.push_back(t->tutorialPanel.get());
    if (auto* t = eng.find_of_type<TutorialHorse>()) out.push_back(t->tutorialPanel.get());
    return out;
  }

  // The folder comes before the engine so that it outlives it.
  testkit::TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
};

TEST_P(RaceLook, EveryPictureItNamesIsDrawn) {
  int images = 0;
  for (const pf::GameObject* root : roots()) {
    ASSERT_NE(root, nullptr);
    walk(*root, [&](const pf::GameObject& o) {
      for (const pf::Image* img : o.get_all<pf::Image>()) {
        // An image that names no picture has nothing to look up and is not counted.
        if (img->sprite.empty()) continue;
        ++images;
        EXPECT_TRUE(eng.textures().find(img->sprite)) << path_of(o) << " names " << img->sprite;
      }
    });
  }
  // The lower limit keeps the test from passing when the walk finds hardly anything to check.
  EXPECT_GT(images, 40);
  // The distance meters put the mode's picture on the bars' icons once the race runs.
  int meters = 0;
  // The meters are searched for in all loaded scenes, since they need not sit under the roots
  // walked above.
  for (pf::Scene* scene : eng.loaded_scenes())
    for (auto& o : scene->objects())
      if (const FindDistance* m = o->get<FindDistance>())
        for (const std::string& icon : m->icons) {
          ++meters;
          EXPECT_TRUE(eng.textures().find(icon)) << path_of(*o) << "'s meter names " << icon;
        }
  EXPECT_GT(meters, 0);
}

TEST_P(RaceLook, EveryButtonIsRoundedWithADisplayLabel) {
  int buttons = 0;
  for (const pf::GameObject* root : roots())
    walk(*root, [&](const pf::GameObject& o) {
      // Returning here ends this visit only; walk still goes on to the object's children.
      if (!o.get<pf::Button>()) return;
      ++buttons;
      const pf::Image* face = o.get<pf::Image>();
      // Inside the lambda a failed ASSERT leaves just the lambda, so the rest of the tree is still
      // checked.
      ASSERT_NE(face, nullptr) << path_of(o);
      EXPECT_GT(face->shape.corner_radius, 0) << path_of(o);
      EXPECT_GT(face->shape.shadow_softness, 0) << path_of(o);
      // Only direct children count as labels. A button without a text child passes, as one with
      // just an icon would.
      for (const pf::GameObject* c : o.children())
        if (const pf::Text* t = c->get<pf::Text>()) {
          EXPECT_EQ(t->face, pf::TextFace::display) << path_of(*c);
        }
    });
  EXPECT_GT(buttons, 25);
}

TEST_P(RaceLook, EveryDialogIsAShadowedRoundedPanel) {
  QuestManager& qm = *eng.find_of_type<QuestManager>();
  const pf::ObjRef* layers[] = {&qm.display.infoBox,  &qm.display.questInfoPanel, &qm.display.pauseWindow, &qm.display.successBox,
                                &qm.display.gameOver, &qm.display.SkipWindow,     &qm.offers.rateBox};
  for (const pf::ObjRef* layer : layers) {
    ASSERT_TRUE(*layer);
    const pf::GameObject* face = (*layer)->child(0);
    ASSERT_NE(face, nullptr) << (*layer)->name();
    const pf::Image* img = face->get<pf::Image>();
    ASSERT_NE(img, nullptr) << (*layer)->name();
    EXPECT_GT(img->shape.corner_radius, 0) << (*layer)->name();
    EXPECT_GT(img->shape.shadow_softness, 0) << (*layer)->name();
  }
}

// Each test runs once per mode, and the name given here ends the test's own name in reports.
INSTANTIATE_TEST_SUITE_P(Modes, RaceLook, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 0 ? "Bike" : "Horse"; });

}  // namespace
