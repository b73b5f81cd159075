// Pictures that must agree across scenes: each environment has a card of its own (the level
// select shows it on every card of a level set there, tests/frontend/front_scenes_test.cpp), and
// each skin looks the same on the garage's swatch, on the garage's rider and in the race.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/run_state.h"
#include "frontend/gameplay.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "race/level_table.h"
#include "riders/skins.h"
#include "scenes/front_look.h"
#include "scenes/race/skin_materials.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;
using levels::Env;

TEST(ScenePictures, EachEnvironmentHasAPictureOfItsOwn) {
  const struct {
    Env env;
    const std::string& card;
  } cases[] = {{Env::city, look::kCardCity},
               {Env::jungle, look::kCardMeadow},
               {Env::desert, look::kCardDesert},
               {Env::snow, look::kCardSnow}};
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(look::env_card(c.env), c.card) << levels::env_name(c.env);
    seen.insert(look::env_card(c.env));
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(levels::kEnvCount));
}

// The material the renderers under `o` wear (the first one found).
const pf::Material* worn(const pf::GameObject* o) {
  if (!o) return nullptr;
  for (const pf::MeshRenderer* r : o->get_all<pf::MeshRenderer>())
    if (r->material) return r->material.get();
  for (const pf::GameObject* ch : o->children())
    if (const pf::Material* m = worn(ch)) return m;
  return nullptr;
}

struct Look {
  std::string texture;
  pf::Color color;
};
Look look_of(const pf::Material& m) { return {m.main_texture, m.color}; }
Look look_of(const pf::Image& i) { return {i.sprite, i.color}; }
void expect_same(const Look& a, const Look& b, const std::string& what) {
  EXPECT_FALSE(a.texture.empty()) << what;
  EXPECT_EQ(a.texture, b.texture) << what;
  EXPECT_TRUE(a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a)
      << what;
}

struct ModeSkins {
  int choice;
  int count;  // skins, the default included
  const char* swatch;  // swatch objects: this name and the skin's number
  std::vector<void (gameplay::*)()> select;
  std::vector<const char*> keys;
};

const ModeSkins kModes[] = {
    {0, skin_materials::kBikeSkins, "BikeSkins",
     {&gameplay::BikeHelmatDefault, &gameplay::BikeHalmet1, &gameplay::BikeHalmet2, &gameplay::BikeHalmet3,
      &gameplay::BikeHalmet4, &gameplay::BikeHalmet5},
     {"", "BikeOneMaterial", "BikeTwoMaterial", "BikeThreeMaterial", "BikeFourMaterial", "BikeFiveMaterial"}},
    {1, skin_materials::kHorseSkins, "HorseSkins",
     {&gameplay::Horsedefault, &gameplay::Horse1, &gameplay::Horse2, &gameplay::Horse3},
     {"", "HorseOneMaterial", "HorseTwoMaterial", "HorseThreeMaterial"}},
};

// For every skin of both modes: the garage's swatch shows the picture its rider then wears,
// and the race dresses the player's riders in that same picture (skin 0 being the look the
// race gives them).
TEST(ScenePictures, EverySkinLooksInTheRaceAsOnTheGaragesSwatch) {
  for (const ModeSkins& m : kModes) {
    SCOPED_TRACE(m.choice ? "horse" : "bike");
    std::vector<Look> swatches;
    {
      Game g;
      RunState::of(g.eng).choice = m.choice;
      g.prefs().set_int("mode", m.choice);
      g.eng.start("InAppPurchase");
      g.frames(2);
      auto* gp = g.eng.find_of_type<gameplay>();
      ASSERT_NE(gp, nullptr);
      const pf::GameObject* rider = (m.choice ? gp->H1 : gp->B1).get();
      for (int n = 0; n < m.count; ++n) {
        const pf::GameObject* chip = g.eng.find(m.swatch + std::to_string(n));
        ASSERT_TRUE(chip && chip->get<pf::Image>()) << n;
        swatches.push_back(look_of(*chip->get<pf::Image>()));
        (gp->*m.select[static_cast<size_t>(n)])();
        ASSERT_NE(worn(rider), nullptr);
        expect_same(look_of(*worn(rider)), swatches.back(), "the garage's rider in skin " + std::to_string(n));
      }
    }
    Game g;
    RunState::of(g.eng).choice = m.choice;
    g.eng.start("Race");
    g.frames(2);
    auto* tc = g.eng.find_of_type<TextureChange>();
    ASSERT_NE(tc, nullptr);
    for (int n = 0; n < m.count; ++n) {
      if (n > 0) {
        g.prefs().set_int(m.keys[static_cast<size_t>(n)], 1);
        (m.choice ? RunState::of(g.eng).HorseHelmatNumber : RunState::of(g.eng).HelmetNumber) = n;
        tc->start();
      }
      for (const pf::ObjRef& mesh : m.choice ? std::vector{tc->H1, tc->H2, tc->H3} : std::vector{tc->B1, tc->B2, tc->B3}) {
        ASSERT_NE(worn(mesh.get()), nullptr);
        expect_same(look_of(*worn(mesh.get())), swatches[static_cast<size_t>(n)],
                    "the race's " + mesh->name() + " in skin " + std::to_string(n));
      }
    }
  }
}

}  // namespace
