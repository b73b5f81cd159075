// The scenery beside the routes. The city's solid blocks are exactly the boxes they always were,
// level by level, whatever is drawn on them; trees and blocks come in several shapes, picked
// from where they stand, so a level grows the same street every time it is built; each
// environment's sky has its own clouds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/media/render.h"
#include "scenery/scenery_effects.h"
#include "scenes/race/environments.h"
#include "scenes/race/levels.h"
#include "scenes/race/route.h"

namespace {

using race::Env;

void walk(const pf::GameObject& o, const std::function<void(const pf::GameObject&)>& visit) {
  visit(o);
  for (const pf::GameObject* c : o.children()) walk(*c, visit);
}

// Level `index`'s route lined in `env` under a root of the engine's scene.
pf::GameObject& line(pf::Engine& eng, int index, Env env) {
  const race::LevelData& lv = race::levels()[static_cast<size_t>(index)];
  pf::SceneBuilder b(eng, *eng.active_scene());
  pf::GameObject& root = b.object("Scenery");
  race::line_route(b, env, race::Route(lv.route), lv.width, static_cast<uint32_t>(index) + 1, root);
  return root;
}
pf::GameObject& line(pf::Engine& eng, int index) { return line(eng, index, race::levels()[static_cast<size_t>(index)].row().environment); }

// A world matrix, to the hundredth.
std::string placed(const pf::GameObject& o) {
  const pf::Mat4 m = o.transform().world_matrix();
  std::string out;
  char buf[24];
  for (float v : m.m) {
    std::snprintf(buf, sizeof buf, "%.2f ", std::fabs(v) < 0.005f ? 0.0f : v);
    out += buf;
  }
  return out;
}

// FNV-1a over the texts.
uint64_t fingerprint(const std::vector<std::string>& texts) {
  uint64_t h = 14695981039346656037ull;
  for (const std::string& t : texts)
    for (char c : t) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The solid boxes of every level's lining, by place and size, and what they stand on.
TEST(RaceScenery, TheCitysSolidBlocksAreTheBoxesTheyAlwaysWere) {
  std::vector<std::string> boxes;
  std::set<std::string> names;
  for (int i = 0; i < race::kLevelCount; ++i) {
    pf::Engine eng;
    walk(line(eng, i), [&](const pf::GameObject& o) {
      for (const pf::Collider* c : o.get_all<pf::Collider>()) {
        const auto* box = dynamic_cast<const pf::BoxCollider*>(c);
        ASSERT_NE(box, nullptr) << o.name() << " has a collider that is not a box";
        EXPECT_FALSE(c->is_trigger) << o.name();
        EXPECT_EQ(box->size, pf::Vec3::one()) << o.name();
        boxes.push_back(std::to_string(i) + " " + placed(o));
        names.insert(o.name());
      }
    });
  }
  EXPECT_EQ(names, (std::set<std::string>{"Building", "Tower"}));
  EXPECT_EQ(boxes.size(), 3980u);
  EXPECT_EQ(fingerprint(boxes), 2487258814579853992ull) << "the blocks moved or changed size";
}

// Each environment's lining has trees (and the city blocks) of more than one shape: the named
// parts that only one shape has all occur.
TEST(RaceScenery, TreesAndBlocksComeInSeveralShapes) {
  struct Case {
    const char* what;
    int level;
    Env env;
    std::vector<std::string> parts;  // every one is there
  };
  const Case cases[] = {
      {"city trees", 1, Env::city, {"Cypress", "TreeClump", "TreeTop"}},
      {"city blocks", 1, Env::city, {"WaterTank", "Setback", "ShopFront", "Awning", "RoofHut", "TowerCrown", "Mast"}},
      {"desert", 2, Env::desert, {"Palm", "Frond", "Cactus"}},
      {"snow", 8, Env::snow, {"Pine", "Needles", "Snowcap"}},
      {"jungle", 1, Env::jungle, {"Palm", "Canopy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(race::levels()[static_cast<size_t>(c.level)].row().environment == c.env, c.env != Env::jungle);
    pf::Engine eng;
    std::map<std::string, int> seen;
    std::set<size_t> fir_tiers;
    walk(line(eng, c.level, c.env), [&](const pf::GameObject& o) {
      ++seen[o.name()];
      if (o.name() == "Pine") {
        size_t tiers = 0;
        for (const pf::GameObject* k : o.children()) tiers += k->name() == "Needles";
        fir_tiers.insert(tiers);
      }
    });
    for (const std::string& part : c.parts) EXPECT_GT(seen[part], 0) << part;
    if (c.env == Env::snow) {
      EXPECT_EQ(fir_tiers, (std::set<size_t>{3, 5})) << "broad firs and slim spruces";
    }
  }
}

// The picks come from the place: the same level lines its route the same way every time (in a
// fresh engine too), while another level's street is its own.
TEST(RaceScenery, ALevelGrowsTheSameStreetEveryTime) {
  auto street = [](int level) {
    pf::Engine eng;
    std::vector<std::string> out;
    walk(line(eng, level), [&](const pf::GameObject& o) {
      const auto* r = o.get<pf::MeshRenderer>();
      out.push_back(o.name() + " " + (r && r->material ? r->material->name : "-") + " " + placed(o));
    });
    return out;
  };
  for (int level : {0, 2, 8}) {
    SCOPED_TRACE(level);
    const std::vector<std::string> first = street(level);
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(street(level), first);
    EXPECT_NE(street(level + 1), first);
  }
}

// Clear, scattered and overcast skies by environment and look; none at night.
TEST(RaceScenery, EachSkyHasItsClouds) {
  const std::pair<Env, pf::SkyClouds> envs[] = {{Env::city, pf::SkyClouds::scattered},
                                                {Env::jungle, pf::SkyClouds::scattered},
                                                {Env::desert, pf::SkyClouds::clear},
                                                {Env::snow, pf::SkyClouds::overcast}};
  for (const auto& [env, clouds] : envs) EXPECT_EQ(race::sky(env)->clouds, clouds) << static_cast<int>(env);

  pf::Engine eng;
  pf::SceneBuilder b(eng, *eng.active_scene());
  const auto* looks = race::build_environment(b, Env::city, nullptr).get<ChangeEnvTextures>();
  ASSERT_NE(looks, nullptr);
  const std::map<std::string, pf::SkyClouds> want = {
      {"Day", pf::SkyClouds::scattered}, {"Snow", pf::SkyClouds::overcast}, {"Night", pf::SkyClouds::none}};
  ASSERT_EQ(looks->SetTexture.size(), want.size());
  for (const auto& look : looks->SetTexture) {
    ASSERT_NE(look.Skyboxs, nullptr) << look.name;
    EXPECT_EQ(look.Skyboxs->clouds, want.at(look.name)) << look.name;
  }
}

}  // namespace
