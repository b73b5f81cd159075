// Scene content's materials: one per name and colour, held by the scene that made them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "scenes/scene_kit.h"

namespace {

// Checks who shares and who owns a scene's materials, using two small registered scenes: one asks
// for "Green" three times in two colours, the other places nothing. An engine starts a scene by
// name, and material_of then fetches what a named object ended up with, so tests can compare both
// identity and colour. Loading the empty scene over the first shows when the materials are let go.
// The last test recomputes the gallery's shirt colours.
void build_two_greens(pf::SceneBuilder& b) {
  kit::prop(b, "Light", pf::PrimitiveMesh::box, kit::material(b, "Green", pf::Color::rgb(80, 200, 80)), {}, {1, 1, 1});
  kit::prop(b, "Dark", pf::PrimitiveMesh::box, kit::material(b, "Green", pf::Color::rgb(20, 90, 20)), {}, {1, 1, 1});
  kit::prop(b, "Again", pf::PrimitiveMesh::box, kit::material(b, "Green", pf::Color::rgb(80, 200, 80)), {}, {1, 1, 1});
}
PF_SCENE("TwoGreensProbe", build_two_greens);
void build_empty(pf::SceneBuilder&) {}
PF_SCENE("EmptyProbe", build_empty);

// The result is a shared reference, so a caller that stores it keeps the material alive.
std::shared_ptr<pf::Material> material_of(pf::Engine& eng, const char* name) {
  pf::GameObject* o = eng.find(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->get<pf::MeshRenderer>()->material : nullptr;
}

TEST(SceneMaterials, ANameInAnotherColourIsAnotherMaterial) {
  pf::Engine eng;
  eng.start("TwoGreensProbe");
  auto light = material_of(eng, "Light"), dark = material_of(eng, "Dark");
  EXPECT_EQ(light->color, pf::Color::rgb(80, 200, 80));
  EXPECT_EQ(dark->color, pf::Color::rgb(20, 90, 20));
  EXPECT_EQ(material_of(eng, "Again"), light) << "the same name and colour share one material";
}

TEST(SceneMaterials, MaterialsGoWithTheirSceneAndEnginesShareNone) {
  pf::Engine a, b;
  a.start("TwoGreensProbe");
  b.start("TwoGreensProbe");
  // A weak reference, because a shared one would itself keep the material alive and expired()
  // could not become true. The temporaries in the lines below are gone by the end of their
  // statements.
  std::weak_ptr<pf::Material> kept = material_of(a, "Light");
  EXPECT_NE(material_of(a, "Light"), material_of(b, "Light"));
  material_of(b, "Light")->color = pf::Color::black();
  EXPECT_EQ(material_of(a, "Light")->color, pf::Color::rgb(80, 200, 80)) << "b's change stays in b";
  a.load_scene("EmptyProbe");
  a.frame(1.0f / 60);
  EXPECT_TRUE(kept.expired()) << "the scene's materials went with it";
}

// The gallery's crowd: 24 fans over three rows, each in the shirt colour of its seat.
TEST(SceneMaterials, EveryGalleryFanWearsItsOwnColour) {
  pf::Engine eng;
  eng.start("MotionGallery");
  pf::GameObject* stand = eng.find("CrowdStand");
  ASSERT_NE(stand, nullptr);
  std::vector<pf::GameObject*> fans;
  for (pf::GameObject* c : stand->children())
    if (c->name() == "Fan") fans.push_back(c);
  ASSERT_EQ(fans.size(), 24u);
  for (int row = 0; row < 3; ++row)
    for (int seat = 0; seat < 8; ++seat) {
      // For row 1, seat 3: red 60 + 23 * 4 = 152, green 80 + 40 * 3 = 200, blue 200 - 25 * (10 %
      // 7) = 125.
      pf::Color shirt =
          pf::Color::rgb(60 + 23 * ((seat + row) % 8), 80 + 40 * (seat % 4), 200 - 25 * ((seat * 3 + row) % 7));
      // Relies on the stand's children being in row order: row 2, seat 7 is fan 23, the last.
      EXPECT_EQ(fans[static_cast<size_t>(row * 8 + seat)]->get<pf::MeshRenderer>()->material->color, shirt)
          << "row " << row << ", seat " << seat;
    }
}

}  // namespace
