// The race's ghost, skin, tutorial, cut-scene and combat pieces built into a small scene the way
// the race scene builds them: every field filled, the panels and fade off, the horse player
// tagged and armed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "combat/attack.h"
#include "frame/run_state.h"
#include "frontend/gameplay.h"
#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "race/cutscenes.h"
#include "race/tutorials.h"
#include "riders/ghost.h"
#include "riders/pickups.h"
#include "riders/skins.h"
#include "scenes/race/race_ghost_parts.h"
#include "scenes/race/skin_materials.h"
#include "scenes/scene_kit.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The scene is put together in the order the pieces need each other: the manager and canvases come
// first, and the suits and coats exist before the skins are built around them.
void build_parts_scene(pf::SceneBuilder& b) {
  pf::GameObject& manager = b.object("GameManager");
  pf::GameObject& canvas = kit::canvas(b, "Canvas");
  pf::GameObject& top = kit::canvas(b, "FadeCanvas", 50);
  // There is one entry for each of the 40 levels, each with two camera places. The places share
  // one name, since they are passed on by pointer and not looked up.
  std::vector<std::vector<pf::GameObject*>> places(40);
  for (auto& p : places) p = {&b.object("CamPlace"), &b.object("CamPlace")};
  race_parts::build_cutscenes(b, manager, top, places);
  race_parts::build_tutorials(b, manager, canvas);
  std::array<pf::GameObject*, 3> suits{}, coats{};
  for (int i = 0; i < 3; ++i) {
    suits[static_cast<size_t>(i)] = &kit::prop(b, "Suit", pf::PrimitiveMesh::capsule,
                                                skin_materials::find(b.engine(), skin_materials::bike(0)), {}, {1, 1, 1});
    coats[static_cast<size_t>(i)] = &kit::prop(b, "Coat", pf::PrimitiveMesh::capsule,
                                                skin_materials::find(b.engine(), skin_materials::horse(0)), {}, {1, 1, 1});
    // Only the suits get a ghost; the coats are left without one.
    race_parts::give_ghost(*suits[static_cast<size_t>(i)]);
  }
  race_parts::build_skins(b, suits, coats);
  pf::GameObject& horse = b.object("HorsePlayer");
  pf::GameObject& hand = b.object("HandButton");
  // The animator is added in the call itself, so the horse already has it when it is equipped.
  race_parts::equip_horse_player(b, horse, manager, &hand, &horse.add<pf::Animator>());
}
// This registers the builder under a name, which lets the test load it like any other scene.
PF_SCENE("RaceGhostPartsTest", build_parts_scene);

using testkit::TempDir;

TEST(RaceGhostParts, BuiltAsTheRaceSceneWantsThem) {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  eng.prefs().set_int("BikeThreeMaterial", 1);
  RunState::of(eng).HelmetNumber = 3;
  eng.load_scene("RaceGhostPartsTest");
  eng.frame(1.0f / 60);
  eng.frame(1.0f / 60);

  auto* cuts = eng.find_of_type<LevelCutScenes>();
  ASSERT_NE(cuts, nullptr);
  EXPECT_EQ(cuts->CutSceneLevel.size(), 40u);
  EXPECT_EQ(cuts->CutSceneLevel[39].CameraPositions.size(), 2u);
  ASSERT_EQ(cuts->CutSceneCameras.size(), 2u);
  EXPECT_FALSE(cuts->CutSceneCameras[0]->active_self());
  auto* fade = eng.find_of_type<Fadeinout>();
  ASSERT_TRUE(fade && fade->WhiteScreen);
  EXPECT_FALSE(fade->WhiteScreen->object().active_self());

  auto* bike = eng.find_of_type<Tutorials>();
  auto* horse = eng.find_of_type<TutorialHorse>();
  ASSERT_TRUE(bike && horse && bike->tutorialPanel && horse->tutorialPanel);
  EXPECT_FALSE(bike->tutorialPanel->active_self());
  EXPECT_EQ(bike->tutorialPanel->children().size(), 4u);
  EXPECT_EQ(horse->tutorialPanel->children().size(), 7u);

  pf::GameObject* suit = eng.find("Suit");
  ASSERT_NE(suit, nullptr);
  EXPECT_EQ(suit->get<pf::MeshRenderer>()->material->name, "RiderSuit3");
  EXPECT_NE(suit->get<Ghost>(), nullptr);
  EXPECT_EQ(eng.find("Coat")->get<pf::MeshRenderer>()->material->name, "HorseCoat0");

  pf::GameObject* player = eng.find_with_tag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name(), "HorsePlayer");
  auto* atk = player->get<AttackTriggerC>();
  ASSERT_NE(atk, nullptr);
  EXPECT_FALSE(atk->freeze);
  EXPECT_FALSE(eng.find("HandButton") && eng.find("HandButton")->active_self()) << "hidden until a rock is near";
  EXPECT_EQ(player->get<RemoveRock>()->DestroyEffect, "RockBurst");
  EXPECT_EQ(player->get<OnTriggerWithOtherObjects>()->Hero.get(), player);
}

}  // namespace
