// Rider skins in the race: the chosen skin dresses every rider mesh of its mode only when it is
// owned; skin 0, an unowned skin and out-of-range choices leave the scene's default look.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/store/settings_store.h"
#include "riders/skins.h"
#include "scenes/race/skin_materials.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testkit::TempDir;

struct SkinTest : ::testing::Test {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  pf::GameObject* bikes[3] = {};
  pf::GameObject* horses[3] = {};


  // A rider mesh: a group with two renderers in the default look.
  pf::GameObject* mesh(const std::string& name, const std::string& material) {
    pf::GameObject& g = eng.create_object(name);
    // The order matters: Torso becomes child 0 and Helmet child 1, and the checks pick the parts
    // by these numbers.
    for (const char* part : {"Torso", "Helmet"}) {
      auto& r = eng.create_object(part, &g).add<pf::MeshRenderer>();
      r.material = skin_materials::find(eng, material);
    }
    return &g;
  }
  // Builds the race's skin object and starts it, as a race scene start does.
  void start_race() {
    pf::GameObject& o = eng.create_object("TextureChange");
    // The object is off while its fields are filled, so the component does not start with empty
    // mesh and material slots. It is switched on at the end, and one frame then lets it dress the
    // riders.
    o.set_active(false);
    auto& t = o.add<TextureChange>();
    for (int i = 0; i < 3; ++i) {
      bikes[i] = mesh("Bike" + std::to_string(i), skin_materials::bike(0));
      horses[i] = mesh("Horse" + std::to_string(i), skin_materials::horse(0));
    }
    t.B1 = bikes[0], t.B2 = bikes[1], t.B3 = bikes[2];
    t.H1 = horses[0], t.H2 = horses[1], t.H3 = horses[2];
    std::shared_ptr<pf::Material>* bm[] = {&t.Bm1, &t.Bm2, &t.Bm3, &t.Bm4, &t.Bm5};
    // The slots start at skin 1: Bm1 takes bike(1) and Bm5 takes bike(5). Skin 0 has no slot
    // because it is the look the meshes already wear.
    for (int i = 0; i < 5; ++i) *bm[i] = skin_materials::find(eng, skin_materials::bike(i + 1));
    std::shared_ptr<pf::Material>* hm[] = {&t.Hm1, &t.Hm2, &t.Hm3};
    for (int i = 0; i < 3; ++i) *hm[i] = skin_materials::find(eng, skin_materials::horse(i + 1));
    o.set_active(true);
    eng.frame(1.0f / 60);
  }
  static std::string worn(pf::GameObject* g) { return g->child(1)->get<pf::MeshRenderer>()->material->name; }
};

TEST_F(SkinTest, OwnedChosenSkinDressesAllThreeMeshesOfItsMode) {
  eng.prefs().set_int("BikeTwoMaterial", 1);
  RunState::of(eng).HelmetNumber = 2;
  start_race();
  for (auto* b : bikes) EXPECT_EQ(worn(b), "RiderSuit2");
  for (auto* b : bikes) EXPECT_EQ(b->child(0)->get<pf::MeshRenderer>()->material->name, "RiderSuit2");
  for (auto* h : horses) EXPECT_EQ(worn(h), "HorseCoat0");
}

TEST_F(SkinTest, ChoicesWithoutAnOwnedSkinLeaveTheDefaultLook) {
  eng.prefs().set_int("HorseOneMaterial", 1);
  eng.prefs().set_int("BikeFiveMaterial", 2);  // only 1 counts as bought
  struct Case {
    int bike, horse;
  };
  for (Case c : {Case{0, 0}, Case{5, 3}, Case{-1, -1}, Case{99, 99}, Case{6, 4}}) {
    SCOPED_TRACE(std::to_string(c.bike) + "/" + std::to_string(c.horse));
    RunState::of(eng).HelmetNumber = c.bike;
    RunState::of(eng).HorseHelmatNumber = c.horse;
    start_race();
    for (auto* b : bikes) EXPECT_EQ(worn(b), "RiderSuit0");
    for (auto* h : horses) EXPECT_EQ(worn(h), "HorseCoat0");
  }
}

TEST_F(SkinTest, ChoiceLastsAcrossRacesUntilChangedAndHorseSkinWorks) {
  eng.prefs().set_int("BikeFourMaterial", 1);
  eng.prefs().set_int("HorseThreeMaterial", 1);
  RunState::of(eng).HelmetNumber = 4;
  RunState::of(eng).HorseHelmatNumber = 3;
  start_race();
  EXPECT_EQ(worn(bikes[1]), "RiderSuit4");
  EXPECT_EQ(worn(horses[2]), "HorseCoat3");
  start_race();  // back through the level select, no garage visit
  EXPECT_EQ(worn(bikes[2]), "RiderSuit4");
  RunState::of(eng).HelmetNumber = 0;  // the garage resets the choice
  start_race();
  EXPECT_EQ(worn(bikes[0]), "RiderSuit0");
}

TEST(SkinMaterials, EveryLookIsItsOwnAndTheGhostsAreSeeThrough) {
  pf::Engine eng;
  std::set<std::string> textures;
  for (int i = 0; i < skin_materials::kBikeSkins; ++i) {
    auto m = skin_materials::find(eng, skin_materials::bike(i));
    auto g = skin_materials::find(eng, skin_materials::bike(i, true));
    ASSERT_TRUE(m && g);
    EXPECT_EQ(m->color.a, 1);
    EXPECT_LT(g->color.a, 1);
    EXPECT_NE(eng.textures().find(m->main_texture), nullptr);
    textures.insert(m->main_texture);
  }
  for (int i = 0; i < skin_materials::kHorseSkins; ++i) textures.insert(skin_materials::find(eng, skin_materials::horse(i))->main_texture);
  // Five bike skins, three horse skins and a default for each mode make 10. A set drops
  // duplicates, so two looks sharing one texture would bring the size below 10.
  EXPECT_EQ(textures.size(), 10u);
}

}  // namespace
