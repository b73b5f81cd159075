// The snow cycle, the look switch, the blinking lamp and the sweeping searchlight.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/media/material_fields.h"
#include "race/roster.h"
#include "scenery/scenery_effects.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A fixed step makes the number of frames needed to reach a given game time the same on every run.
constexpr float kFrame = 1.0f / 60;

struct EffectsTest : ::testing::Test {
  pf::Engine eng;
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // Runs to just past `t` seconds of game time since the start.
  void run_to(double t) {
    while (eng.time() < t) eng.frame(kFrame);
  }
};

// The snow hangs at height 30 and the horse stands at height 1, so a check can tell which of the
// two a coordinate came from. No frame runs in SetUp: the cycle begins with the first run_to of
// each test.
struct SnowFixture : EffectsTest {
  pf::GameObject* snow = nullptr;
  pf::GameObject* horse = nullptr;
  WeatherSystem* weather = nullptr;
  void SetUp() override {
    snow = &eng.create_object("Snow");
    snow->transform().set_position({0, 30, 0});
    horse = &eng.create_object("Horse");
    horse->transform().set_position({12, 1, -40});
    pf::GameObject& manager = eng.create_object("Manager");
    weather = &manager.add<WeatherSystem>();
    weather->snow = snow;
    weather->player = horse;
  }
};

TEST_F(SnowFixture, ShowerComesAndGoesOnTheDefaultDelay) {
  struct Check {
    double at;
    bool snowing;
  };
  // The first dry spell lasts 20 seconds and the shower 25, so changes fall at 20, 45, 65 and 90.
  // Each check stands 0.2 seconds or more from a change, many frames away, so the exact frame of
  // the switch does not matter. The times must rise, as run_to cannot go back.
  const Check checks[] = {{0.5, false}, {19.8, false}, {20.2, true},  {44.8, true},
                          {45.2, false}, {64.8, false}, {65.2, true}, {89.8, true}, {90.2, false}};
  for (const Check& c : checks) {
    run_to(c.at);
    EXPECT_EQ(snow->active_self(), c.snowing) << "at " << c.at;
  }
}

TEST_F(SnowFixture, ShowerStandsWhereThePlayerWasAndKeepsItsHeight) {
  run_to(20.2);
  // The x of 12 and the z of -40 are the horse's, while the height of 30 is the snow's own.
  EXPECT_EQ(snow->transform().position(), (pf::Vec3{12, 30, -40}));
  horse->transform().set_position({100, 1, 100});
  // At 40 seconds the first shower, which ends at 45, is still falling, so a following snow would
  // have moved to 100 by now.
  run_to(40);
  EXPECT_EQ(snow->transform().position(), (pf::Vec3{12, 30, -40}));  // it does not follow
}

TEST_F(SnowFixture, PauseStopsTheCycle) {
  run_to(10);
  eng.set_time_scale(0);
  // The frames are counted here because game time stands still at scale 0, and run_to would never
  // return. Thirty seconds' worth of frames on top of the 10 already run would pass the 20-second
  // mark if the pause were ignored.
  for (int i = 0; i < 60 * 30; ++i) eng.frame(kFrame);
  EXPECT_FALSE(snow->active_self());
  eng.set_time_scale(1);
  run_to(20.2);
  EXPECT_TRUE(snow->active_self());
}

TEST_F(SnowFixture, PlayerGoneDuringTheDryPhaseEndsTheCycle) {
  run_to(5);
  eng.destroy(horse);
  // An unbroken cycle would be snowing at 120 seconds, since its third shower runs from 110 to
  // 135. The snow being off therefore shows that the cycle ended.
  run_to(120);
  EXPECT_FALSE(snow->active_self());
  // No sequence is left waiting, so the cycle has really finished and is not merely stuck in a dry
  // spell.
  EXPECT_EQ(eng.running_sequences(), 0u);
}

TEST(WeatherSystemTest, TakesTheRosterHorseWhenTheSceneStarts) {
  const testkit::TempDir dir("brindle-weather");
  {
    pf::Engine eng{pf::EngineConfig{dir.path.string()}};
    pf::GameObject& horse = eng.create_object("HorsePlayer");
    horse.transform().set_position({5, 0, 7});
    pf::GameObject& manager = eng.create_object("Manager");
    manager.add<dogsactive>().germanshepherds = &horse;
    auto& w = manager.add<WeatherSystem>();
    pf::GameObject& snow = eng.create_object("Snow");
    w.snow = &snow;
    eng.frame(kFrame);
    // The test never assigns the player field, so this value must have been taken from the roster
    // component on the same object.
    EXPECT_EQ(w.player.get(), &horse);
    while (eng.time() < 20.2) eng.frame(kFrame);
    EXPECT_TRUE(snow.active_self());
    EXPECT_EQ(snow.transform().position(), (pf::Vec3{5, 0, 7}));
  }
}

// ---- looks ----

TEST_F(EffectsTest, LooksSwapEveryMaterialTextureAndTheSky) {
  pf::GameObject& o = eng.create_object("City");
  auto& c = o.add<ChangeEnvTextures>();
  // These are pointers to the component's own slots, so the loop below fills the fields
  // themselves. Each slot gets a separate material, otherwise a texture set on one would show on
  // the others.
  std::shared_ptr<pf::Material>* mats[] = {&c.buildz1, &c.buildz2, &c.buildz3, &c.buildz4, &c.buildz5,
                                           &c.buildz6, &c.SkyScrp, &c.Road,    &c.Grass1,  &c.Grass2};
  for (auto* m : mats) *m = std::make_shared<pf::Material>();
  c.Road = nullptr;  // a missing material is skipped
  // The list starts with two looks, so it must grow before the third one is written. Day is look
  // 0, Snow look 1 and Night look 2.
  c.SetTexture.resize(3);
  const char* looks[] = {"day", "snow", "night"};
  for (int k = 0; k < 3; ++k) {
    auto& s = c.SetTexture[static_cast<size_t>(k)];
    std::string l = looks[k];
    s.buildz1Texture = l + "B1";
    s.buildz6Texture = l + "B6";
    s.SkyScrpTexture = l + "Tower";
    s.Grass2Texture = l + "Grass";
    s.Skyboxs = std::make_shared<pf::SkyMaterial>();
    s.Skyboxs->name = l + "Sky";
  }
  c.Night();
  EXPECT_EQ(c.buildz1->main_texture, "nightB1");
  EXPECT_EQ(c.buildz6->main_texture, "nightB6");
  EXPECT_EQ(c.SkyScrp->main_texture, "nightTower");
  EXPECT_EQ(c.Grass2->main_texture, "nightGrass");
  EXPECT_EQ(c.buildz2->main_texture, "");
  EXPECT_EQ(eng.active_scene()->render_settings().sky.name, "nightSky");
  // Going back to the first look after the last shows that a switch overwrites the look before it.
  c.Day();
  EXPECT_EQ(c.buildz1->main_texture, "dayB1");
  EXPECT_EQ(eng.active_scene()->render_settings().sky.name, "daySky");
}

TEST_F(EffectsTest, NightWithoutAThirdLookChangesNothing) {
  pf::GameObject& o = eng.create_object("City");
  auto& c = o.add<ChangeEnvTextures>();
  ASSERT_EQ(c.SetTexture.size(), 2u);
  c.buildz1 = std::make_shared<pf::Material>();
  c.buildz1->main_texture = "before";
  c.SetTexture[1].buildz1Texture = "snowy";
  // Night needs look 2, but the list holds only looks 0 and 1, so the call must leave the
  // materials alone. Snow uses look 1 and still works.
  c.Night();
  EXPECT_EQ(c.buildz1->main_texture, "before");
  c.Snow();
  EXPECT_EQ(c.buildz1->main_texture, "snowy");
}

TEST_F(EffectsTest, LookFieldsShowInTheRegistryByName) {
  pf::GameObject& o = eng.create_object("City");
  auto& c = o.add<ChangeEnvTextures>();
  c.Road = std::make_shared<pf::Material>();
  c.Road->name = "EffectsTestRoad";
  const pf::ClassInfo* cls = c.class_info();
  ASSERT_NE(cls, nullptr);
  // The registry gives a material as its name, and an empty slot as a null value.
  EXPECT_EQ(*cls->field("Road")->get(&c).as<std::string>(), "EffectsTestRoad");
  EXPECT_TRUE(cls->field("Grass1")->get(&c).is_null());
  // A name that matches no material is refused, and the slot keeps the one it had.
  EXPECT_FALSE(cls->field("Road")->set(&c, "Nowhere"));  // materials come from the scene
  EXPECT_NE(c.Road, nullptr);
  EXPECT_TRUE(cls->field("Road")->set(&c, ""));
  EXPECT_EQ(c.Road, nullptr);
  const pf::Value looks = cls->field("SetTexture")->get(&c);
  ASSERT_EQ(looks.list()->size(), 2u);
  // The value is a list of looks, and each look is itself a list of its fields, so this reads the
  // first field of the first look.
  EXPECT_EQ(*(*(*looks.list())[0].list())[0].as<std::string>(), "L1");
  for (const char* op : {"Day", "Snow", "Night"}) EXPECT_NE(cls->op(op), nullptr) << op;
}

// ---- lights ----

TEST_F(EffectsTest, LampTurnsOnAtOnceThenFlipsEverySecond) {
  pf::GameObject& lamp = eng.create_object("Lamp");
  // The lamp starts off so that the first frame can be seen to switch it on.
  lamp.set_active(false);
  pf::GameObject& post = eng.create_object("Post");
  auto& blink = post.add<LightBlinking>();
  blink.PointLight = &lamp;
  eng.frame(kFrame);
  EXPECT_TRUE(lamp.active_self());
  EXPECT_FALSE(blink.Lighton);
  struct Check {
    double at;
    bool on;
  };
  // The checks fall midway between the flips at about 1, 2, 3 and 4 seconds, so a frame more or
  // less cannot change the result.
  for (const Check c : {Check{0.5, true}, Check{1.5, false}, Check{2.5, true}, Check{3.5, false}, Check{4.5, true}}) {
    run_to(c.at);
    EXPECT_EQ(lamp.active_self(), c.on) << "at " << c.at;
    EXPECT_EQ(blink.Lighton, !c.on);  // the opposite of the lamp
  }
}

TEST_F(EffectsTest, SearchlightSweepsAnEllipseFiveDegreesAFrame) {
  pf::GameObject& light = eng.create_object("Searchlight");
  auto& sweep = light.add<SearchLightWorking>();
  eng.frame(kFrame);
  // The first position uses angle 0, where the height is 5 * cos(0) = 5 and the sideways offset is
  // 0. The angle is raised only after the position is set.
  EXPECT_NEAR(light.transform().position().y, 5, 1e-4);
  EXPECT_NEAR(light.transform().position().x, 0, 1e-4);
  for (int i = 0; i < 17; ++i) eng.frame(kFrame);  // 18 frames: a quarter turn
  // The 18th position was set with 17 * 5 = 85 degrees, while alpha has already moved on to 90 for
  // the next frame.
  EXPECT_NEAR(light.transform().position().x, 10 * std::sin(85 * pf::kDeg2Rad), 1e-3);
  EXPECT_FLOAT_EQ(sweep.alpha, 90);
  frames(54);
  EXPECT_FLOAT_EQ(sweep.alpha, 360);  // one turn in 72 frames, at any frame time
  eng.frame(0.5f);
  // A frame of half a second still adds just 5 degrees, and alpha runs past 360 without wrapping.
  EXPECT_FLOAT_EQ(sweep.alpha, 365);
}

TEST_F(EffectsTest, AMountedSearchlightSweepsAboutItsMount) {
  pf::GameObject& mount = eng.create_object("Mount");
  mount.transform().set_position({-7, 36, 96});
  pf::GameObject& light = eng.create_object("Searchlight", &mount);
  // Starting at 90 degrees puts the light at the side of its ellipse: x is -7 + 10 = 3, and the
  // height is the mount's 36 because cos(90) is 0.
  light.add<SearchLightWorking>().alpha = 90;
  eng.frame(kFrame);
  EXPECT_NEAR(light.transform().position().x, -7 + 10, 1e-3);
  EXPECT_NEAR(light.transform().position().y, 36, 1e-3);
  EXPECT_NEAR(light.transform().position().z, 96, 1e-3);
  frames(18);  // the 19th position, at 180 degrees: the foot of the ellipse, 5 under its mount
  EXPECT_NEAR(light.transform().position().y, 36 - 5, 1e-3);
}

}  // namespace
