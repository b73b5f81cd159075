// The rider models: the race's riders, the opponents, the ghosts and the garage's turntable all
// come out of one builder (the same parts with the same meshes), every one of them stands on a
// soft shadow, and a horse's knees and hocks fold with its gait.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "riders/horse_legs.h"
#include "scenes/garage_models.h"
#include "scenes/race/skin_materials.h"
#include "scenes/riders/riders.h"

namespace {

using pf::GameObject;

void build_rider_models_probe(pf::SceneBuilder& b) {
  riders::build_player_bike(b, 1);
  riders::build_horse_player(b);
  riders::build_opponent_bike(b, "RivalBike", 1, nullptr);
  riders::build_opponent_horse(b, "RivalHorse", 1, nullptr);
  garage::bike_with_rider(b, "GarageBike", 1, pf::Color::rgb(40, 110, 230),
                          skin_materials::find(b.engine(), skin_materials::bike(0)), nullptr);
  garage::horse_with_rider(b, "GarageHorse", 1, skin_materials::find(b.engine(), skin_materials::horse(0)),
                           pf::Color::rgb(20, 18, 20), nullptr);
}
PF_SCENE("RiderModelsProbe", build_rider_models_probe);

// Where each place keeps its model: the object the builder filled.
struct Place {
  const char* what;
  const char* root;
  const char* model;  // a path under root; empty: root itself
};
// Bike shape 1 (trail) and horse shape 1 (draught) everywhere: the opponents' look 1, the ghost
// of the second bike and horse, the garage's second models.
const Place kBikes[] = {{"race", "PlayerBike1", ""},
                        {"opponent", "RivalBike", "Bike"},
                        {"ghost", "Motorbike33", ""},
                        {"garage", "GarageBike", "Model"}};
const Place kHorses[] = {{"race", "HorsePlayer", "Horse1"},
                         {"opponent", "RivalHorse", "Horse"},
                         {"ghost", "horse 1", ""},
                         {"garage", "GarageHorse", "Model"}};

struct RiderModelsTest : ::testing::Test {
  pf::Engine eng;
  void SetUp() override {
    eng.start("RiderModelsProbe");
    eng.instantiate("Motorbike33", {}, {});
    eng.instantiate("horse 1", {}, {});
    eng.frame(1.0f / 60);
  }
  GameObject* model(const Place& p) {
    GameObject* root = eng.find(p.root);
    if (!root) return nullptr;
    return *p.model ? root->find_child(p.model) : root;
  }
};

// Every drawn part under `o` as "path = mesh", the path by names from `o`.
void parts(const GameObject& o, const std::string& path, std::map<std::string, int>& out) {
  for (GameObject* c : o.children()) {
    std::string at = path + "/" + c->name();
    if (auto* r = c->get<pf::MeshRenderer>())
      ++out[at + " = " + (r->mesh ? r->mesh->name : std::to_string(static_cast<int>(r->primitive)))];
    parts(*c, at, out);
  }
}

TEST_F(RiderModelsTest, RaceOpponentGhostAndGarageBuildTheSameModel) {
  for (const auto* places : {kBikes, kHorses}) {
    std::map<std::string, int> reference;
    for (size_t i = 0; i < 4; ++i) {
      GameObject* m = model(places[i]);
      ASSERT_NE(m, nullptr) << places[i].root;
      GameObject* body = m->find_child("Body");
      ASSERT_NE(body, nullptr) << places[i].what;
      std::map<std::string, int> got;
      parts(*body, "Body", got);
      if (i == 0) {
        reference = got;
        // The shapes a skin dresses are in the group it dresses.
        for (const char* part : places == kBikes ? std::vector<const char*>{"Body/Rider/Torso", "Body/Rider/Helmet",
                                                                           "Body/Rider/Forearm", "Body/Rider/Shin"}
                                                 : std::vector<const char*>{"Body/Coat/Figure", "Body/Coat/LegFL/Upper",
                                                                           "Body/Coat/LegHR/Knee/Lower"}) {
          bool found = false;
          for (const auto& [key, n] : got) found = found || key.rfind(std::string(part) + " = ", 0) == 0;
          EXPECT_TRUE(found) << part;
        }
      } else {
        EXPECT_EQ(got, reference) << places[i].what << " differs from the race's";
      }
    }
  }
}

TEST_F(RiderModelsTest, EveryRiderStandsOnASoftShadow) {
  auto shadow_texture = eng.textures().find("RiderShadow");
  ASSERT_NE(shadow_texture, nullptr);
  // Dark in the middle, nothing at the rim or the corners, so no square edge shows.
  const int w = shadow_texture->width;
  auto alpha = [&](int x, int y) {
    return shadow_texture->rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3];
  };
  EXPECT_GT(alpha(w / 2, w / 2), 240);
  EXPECT_GT(alpha(w / 2, w / 2), alpha(w * 3 / 4, w / 2));
  EXPECT_GT(alpha(w * 3 / 4, w / 2), 0);
  EXPECT_EQ(alpha(w - 1, w / 2), 0);
  EXPECT_EQ(alpha(0, 0), 0);

  for (const auto* places : {kBikes, kHorses})
    for (size_t i = 0; i < 4; ++i) {
      GameObject* m = model(places[i]);
      ASSERT_NE(m, nullptr) << places[i].root;
      GameObject* s = m->find_child("Shadow");
      ASSERT_NE(s, nullptr) << places[i].root;
      EXPECT_EQ(m->children().back(), s) << places[i].root << ": added after every part";
      auto* r = s->get<pf::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->material->main_texture, "RiderShadow");
      EXPECT_GT(r->material->color.a, 0.1f);
      EXPECT_LT(r->material->color.a, 0.999f) << "drawn see-through";
      // Flat on the ground under the rider, facing the sky, longer than it is wide.
      pf::Vec3 under = s->transform().position() - m->transform().position();
      EXPECT_GT(under.y, 0.0f);
      EXPECT_LT(under.y, 0.1f);
      pf::Vec3 facing = s->transform().rotation() * pf::Vec3{0, 0, -1};
      EXPECT_GT(facing.y, 0.99f) << places[i].root;
      EXPECT_GT(s->transform().local_scale().y, s->transform().local_scale().x);
    }
}

// Signed degrees of a pivot's turn about its x axis.
float pitch(const GameObject& o) {
  float x = o.transform().local_euler_angles().x;
  return x > 180 ? x - 360 : x;
}

TEST_F(RiderModelsTest, KneesAndHocksFoldAsEachLegSwingsForward) {
  GameObject* horse = model(kHorses[0]);
  ASSERT_NE(horse, nullptr);
  horse->set_active(true);
  auto* gait = horse->get<HorseLegs>();
  ASSERT_NE(gait, nullptr);
  ASSERT_EQ(gait->legs.size(), 4u);
  ASSERT_EQ(gait->knees.size(), 4u);
  const char* names[4] = {"LegFL", "LegFR", "LegHL", "LegHR"};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(gait->legs[i]);
    EXPECT_EQ(gait->legs[i]->name(), names[i]);
    ASSERT_TRUE(gait->knees[i]);
    EXPECT_EQ(gait->knees[i]->parent(), gait->legs[i].get()) << "the knee swings with its hip";
    EXPECT_NE(gait->knees[i]->find_child("Hoof"), nullptr) << "the hoof bends with the lower leg";
  }
  auto* anim = gait->animator.get();
  ASSERT_NE(anim, nullptr);
  auto run = [&](int frames) {
    for (int f = 0; f < frames; ++f) eng.frame(1.0f / 60);
  };
  // How far the sole of a hoof is behind (+) or ahead (-) of its joint, along the horse.
  auto hoof_behind = [&](size_t i) {
    GameObject& knee = *gait->knees[i];
    GameObject& hoof = *knee.find_child("Hoof");
    pf::Vec3 sole = hoof.transform().transform_point(hoof.get<pf::MeshRenderer>()->mesh->positions.back());
    return knee.transform().position().z - sole.z;
  };

  // Standing: straight legs.
  run(10);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(pitch(*gait->knees[i]), 0, 1e-3f) << names[i];

  // Galloping for two cycles: a leg bends only on its forward swing, the knees taking the hoof
  // back and the hocks forward, and straightens to meet the ground.
  anim->set_bool("walk", true);
  float last[4];
  run(1);
  for (size_t i = 0; i < 4; ++i) last[i] = pitch(*gait->legs[i]);
  float most[4] = {}, behind[4] = {};
  int straight_in_stance[4] = {}, bent_in_swing[4] = {}, stance[4] = {}, swing[4] = {};
  for (int f = 0; f < 80; ++f) {
    run(1);
    for (size_t i = 0; i < 4; ++i) {
      float hip = pitch(*gait->legs[i]), knee = pitch(*gait->knees[i]);
      bool forward = hip < last[i] - 0.5f, back = hip > last[i] + 0.5f;
      last[i] = hip;
      if (back) ++stance[i], straight_in_stance[i] += std::fabs(knee) < 1e-3f;
      if (forward) ++swing[i], bent_in_swing[i] += std::fabs(knee) > 1;
      if (std::fabs(knee) > std::fabs(most[i])) most[i] = knee, behind[i] = hoof_behind(i);
    }
  }
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_GT(stance[i], 10) << names[i];
    EXPECT_EQ(straight_in_stance[i], stance[i]) << names[i] << " bent while bearing weight";
    EXPECT_GT(swing[i], 10) << names[i];
    EXPECT_GT(bent_in_swing[i], swing[i] * 3 / 4) << names[i] << " straight while swinging forward";
    EXPECT_GT(std::fabs(most[i]), 45) << names[i];
    if (i < 2) EXPECT_GT(behind[i], 0.1f) << names[i] << ": a knee folds the hoof back";
    else EXPECT_LT(behind[i], -0.1f) << names[i] << ": a hock folds the hoof forward";
  }

  // A leap tucks every leg; the run after it straightens them when the horse stops.
  anim->play("Jump");
  run(5);
  for (size_t i = 0; i < 4; ++i) EXPECT_GT(std::fabs(pitch(*gait->knees[i])), 45) << names[i] << " in the leap";
  run(90);
  anim->set_bool("walk", false);
  run(1);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(pitch(*gait->knees[i]), 0, 1e-3f) << names[i] << " after the leap";
}

}  // namespace
