// Environments, hurdle sets and close-call sets as the level set-up switches them, and the
// start gates.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "frame/run_state.h"
#include "platform/core/registry.h"
#include "platform/media/animation.h"
#include "platform/media/material_fields.h"
#include "race/scenery_sets.h"

namespace {

struct SceneryFixture : ::testing::Test {
  pf::Engine eng;
  OnoffObjects* onoff = nullptr;
  std::vector<pf::GameObject*> all;  // every switchable object, by name below

  void SetUp() override {
    pf::GameObject& manager = eng.create_object("Manager");
    onoff = &manager.add<OnoffObjects>();
    const char* slots[] = {"City", "Jungle", "Desert", "Snow"};
    for (int s = 0; s < 4; ++s) {
      std::string n = slots[s];
      onoff->SetEnv[s].Objects = {&make(n + "Env0"), &make(n + "Env1")};
      onoff->SetHurdle[s].BikeObjects = {&make(n + "Bike0"), &make(n + "Bike1")};
      onoff->SetHurdle[s].HorseObjects = {&make(n + "Horse0"), &make(n + "Horse1")};
      auto sky = std::make_shared<pf::SkyMaterial>();
      sky->name = n + "Sky";
      onoff->Skyboxes.push_back(sky);
    }
    onoff->particles = {&make("JungleDust"), &make("DesertDust"), &make("SnowFlakes")};
    onoff->CloseCallBike = &make("CloseCallBike");
    onoff->CloseCallHorse = &make("CloseCallHorse");
    eng.active_scene()->render_settings().sky.name = "StartSky";
  }

  // Objects start inactive, so whatever active() reports later was switched on by the code under
  // test. Scenery made without this helper would be missed by active().
  pf::GameObject& make(const std::string& name) {
    pf::GameObject& o = eng.create_object(name);
    o.set_active(false);
    all.push_back(&o);
    return o;
  }
  // Reads the object's own flag and collects names in a set, so switching order does not matter.
  // Two active objects with one name would count once, so names must differ.
  std::set<std::string> active() const {
    std::set<std::string> out;
    for (auto* o : all)
      if (o->active_self()) out.insert(o->name());
    return out;
  }
  const std::string& sky() { return eng.active_scene()->render_settings().sky.name; }

  // The level set-up's scenery steps for one row of the level table.
  void set_up(const std::string& env, const std::string& hurdles, const std::string& cleared) {
    if (cleared == "Bikecall") RunState::of(eng).Bikecall = false;
    if (cleared == "Horsecall") RunState::of(eng).Horsecall = false;
    onoff->SettingEnv(env);
    onoff->SettingHurdle(hurdles);
  }
};

struct LevelCase {
  int index;
  const char* env;
  const char* hurdles;
  const char* cleared;
  const char* sky;
  std::set<std::string> on;
};

TEST_F(SceneryFixture, LevelsShowExactlyTheirSets) {
  const LevelCase cases[] = {
      {0, "City", "BikeCity", "", "CitySky", {"CityEnv0", "CityEnv1", "CityBike0", "CityBike1"}},
      {3, "City", "BikeCity", "Bikecall", "CitySky", {"CityEnv0", "CityEnv1", "CloseCallBike"}},
      {5, "City", "HorseCity", "", "CitySky", {"CityEnv0", "CityEnv1", "CityHorse0", "CityHorse1"}},
      {7, "Desert", "HorseDesert", "", "DesertSky",
       {"DesertEnv0", "DesertEnv1", "DesertDust", "DesertHorse0", "DesertHorse1"}},
      {8, "Snow", "HorseSnow", "Horsecall", "SnowSky", {"SnowEnv0", "SnowEnv1", "CloseCallHorse"}},
      {26, "Desert", "BikeDesert", "", "DesertSky",
       {"DesertEnv0", "DesertEnv1", "DesertDust", "DesertBike0", "DesertBike1"}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.index));
    TearDown();
    all.clear();
    SetUp();
    set_up(c.env, c.hurdles, c.cleared);
    EXPECT_EQ(active(), c.on);
    EXPECT_EQ(sky(), c.sky);
    EXPECT_TRUE(RunState::of(eng).Bikecall);
    EXPECT_TRUE(RunState::of(eng).Horsecall);
  }
}

// An unknown name still switches the environments off, but leaves the sky alone.
TEST_F(SceneryFixture, EnvironmentNameIsCaseSensitive) {
  onoff->SettingEnv("Snow");
  onoff->SettingEnv("city");
  EXPECT_TRUE(active().empty());
  EXPECT_EQ(sky(), "SnowSky");  // the sky the last known name set stays
  onoff->SettingEnv("Lava");
  EXPECT_TRUE(active().empty());
}

// JungleDust stays off here, since particles come with the hurdle step and not with the
// environment.
TEST_F(SceneryFixture, EnvironmentSwitchTurnsTheOthersOff) {
  onoff->SettingEnv("Desert");
  onoff->SettingEnv("Jungle");
  EXPECT_EQ(active(), (std::set<std::string>{"JungleEnv0", "JungleEnv1"}));
  EXPECT_EQ(sky(), "JungleSky");
}

TEST_F(SceneryFixture, UnusedHurdleNamesFollowTheTable) {
  struct Case {
    const char* name;
    std::set<std::string> on;
  };
  const Case cases[] = {
      {"BikeJungle", {"JungleDust", "JungleBike0", "JungleBike1"}},
      {"BikeSnow", {"SnowFlakes", "SnowBike0", "SnowBike1"}},
      {"HorseJungle", {"JungleDust", "JungleHorse0", "JungleHorse1"}},
      {"HorseSnow", {"SnowFlakes", "SnowHorse0", "SnowHorse1"}},
      {"horsesnow", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SettingHurdle leaves earlier sets on, so without this the BikeSnow row would still show the
    // BikeJungle objects.
    for (auto* o : all) o->set_active(false);
    onoff->SettingHurdle(c.name);
    EXPECT_EQ(active(), c.on);
  }
}

// Every hurdle set, with neither, the one or the other close-call switch cleared first: the
// set a switch guards shows its close-call set instead and puts the switch back; any other
// set shows as usual and leaves a cleared switch cleared.
TEST_F(SceneryFixture, EveryHurdleSetWithEachSwitchCleared) {
  struct Set {
    const char* name;
    std::set<std::string> on;
    const char* guard;       // the switch that picks the close-call set, or ""
    const char* close_call;  // that close-call set
  };
  const Set sets[] = {
      {"BikeCity", {"CityBike0", "CityBike1"}, "Bikecall", "CloseCallBike"},
      {"BikeJungle", {"JungleDust", "JungleBike0", "JungleBike1"}, "", ""},
      {"BikeDesert", {"DesertDust", "DesertBike0", "DesertBike1"}, "", ""},
      {"BikeSnow", {"SnowFlakes", "SnowBike0", "SnowBike1"}, "", ""},
      {"HorseCity", {"CityHorse0", "CityHorse1"}, "", ""},
      {"HorseJungle", {"JungleDust", "JungleHorse0", "JungleHorse1"}, "", ""},
      {"HorseDesert", {"DesertDust", "DesertHorse0", "DesertHorse1"}, "", ""},
      {"HorseSnow", {"SnowFlakes", "SnowHorse0", "SnowHorse1"}, "Horsecall", "CloseCallHorse"},
  };
  for (const Set& s : sets)
    for (std::string cleared : {"", "Bikecall", "Horsecall"}) {
      SCOPED_TRACE(std::string(s.name) + " after clearing '" + cleared + "'");
      for (auto* o : all) o->set_active(false);
      RunState::of(eng).Bikecall = cleared != "Bikecall";
      RunState::of(eng).Horsecall = cleared != "Horsecall";
      onoff->SettingHurdle(s.name);
      const bool guarded = !cleared.empty() && cleared == s.guard;
      EXPECT_EQ(active(), guarded ? std::set<std::string>{s.close_call} : s.on);
      EXPECT_EQ(RunState::of(eng).Bikecall, guarded || cleared != "Bikecall");
      EXPECT_EQ(RunState::of(eng).Horsecall, guarded || cleared != "Horsecall");
    }
}

TEST_F(SceneryFixture, HurdleSetUpNeverSwitchesOff) {
  onoff->SettingHurdle("BikeCity");
  onoff->SettingHurdle("HorseDesert");
  EXPECT_EQ(active(), (std::set<std::string>{"CityBike0", "CityBike1", "DesertDust", "DesertHorse0", "DesertHorse1"}));
}

TEST_F(SceneryFixture, MissingEntriesAreSkipped) {
  onoff->SetEnv[2].Objects.insert(onoff->SetEnv[2].Objects.begin(), pf::ObjRef{});
  onoff->Skyboxes.resize(2);
  onoff->particles.resize(1);
  onoff->SetHurdle.resize(2);
  onoff->SettingEnv("Desert");
  EXPECT_EQ(active(), (std::set<std::string>{"DesertEnv0", "DesertEnv1"}));
  EXPECT_EQ(sky(), "StartSky");
  onoff->SettingHurdle("HorseDesert");  // no particle, no hurdle slot: nothing more
  EXPECT_EQ(active(), (std::set<std::string>{"DesertEnv0", "DesertEnv1"}));
  RunState::of(eng).Horsecall = false;
  onoff->CloseCallHorse = nullptr;
  onoff->SettingHurdle("HorseSnow");
  EXPECT_TRUE(RunState::of(eng).Horsecall);
}

TEST_F(SceneryFixture, FlagsAndSetsGoThroughTheRegistry) {
  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find("OnoffObjects");
  ASSERT_NE(cls, nullptr);
  for (const char* f : {"SetEnv", "SetHurdle", "particles", "HorseDoors", "Skyboxes", "CloseCallBike",
                        "CloseCallHorse", "Horsecall", "Bikecall"})
    EXPECT_NE(cls->field(f), nullptr) << f;

  const pf::FieldInfo* bikecall = cls->field("Bikecall");
  EXPECT_TRUE(bikecall->is_static);
  ASSERT_TRUE(bikecall->set(onoff, false));
  EXPECT_FALSE(RunState::of(eng).Bikecall);

  // A set record reads as [name, [objects]] and is set the same way.
  const pf::FieldInfo* setenv = cls->field("SetEnv");
  pf::Value v = setenv->get(onoff);
  ASSERT_NE(v.list(), nullptr);
  ASSERT_EQ(v.list()->size(), 4u);
  const pf::ValueList& city = *(*v.list())[0].list();
  EXPECT_EQ(*city[0].as<std::string>(), "L1");
  EXPECT_EQ(city[1].list()->size(), 2u);
  pf::GameObject& extra = make("Extra");
  ASSERT_TRUE(setenv->set(onoff, pf::ValueList{pf::ValueList{"Town", pf::ValueList{pf::ObjRef(&extra)}}}));
  ASSERT_EQ(onoff->SetEnv.size(), 1u);
  EXPECT_EQ(onoff->SetEnv[0].name, "Town");
  onoff->SettingEnv("City");
  EXPECT_TRUE(extra.active_self());
  EXPECT_FALSE(setenv->set(onoff, pf::ValueList{pf::ValueList{"Town"}}));  // a record needs both fields

  // Skies read as their names; the scene hands them over, a name from outside is refused.
  const pf::FieldInfo* skies = cls->field("Skyboxes");
  const pf::Value names = skies->get(onoff);
  ASSERT_EQ(names.list()->size(), 4u);
  EXPECT_EQ(*(*names.list())[3].as<std::string>(), "SnowSky");
  EXPECT_FALSE(skies->set(onoff, pf::ValueList{"NoSuchSky"}));
  EXPECT_EQ(onoff->Skyboxes[0]->name, "CitySky");
  EXPECT_TRUE(skies->set(onoff, pf::ValueList{"", pf::Value{}}));
  ASSERT_EQ(onoff->Skyboxes.size(), 2u);
  EXPECT_EQ(onoff->Skyboxes[0], nullptr);
}

// ---- start gates ----

TEST(CageOpenTest, OpenDoorsEnablesEveryDoorAnimator) {
  pf::Engine eng;
  pf::GameObject& gate = eng.create_object("Gate");
  auto& cage = gate.add<CageOpen>();
  std::vector<pf::Animator*> anims;
  for (int i = 0; i < 2; ++i) {
    pf::GameObject& door = eng.create_object("Door" + std::to_string(i), &gate);
    auto& a = door.add<pf::Animator>();
    a.enabled = false;
    anims.push_back(&a);
    cage.Doors.push_back(&door);
  }
  // A door without an Animator and a null door must both be passed over without a crash.
  cage.Doors.push_back(&eng.create_object("NoAnimator"));
  cage.Doors.push_back(nullptr);
  cage.OpenDoors();
  for (auto* a : anims) EXPECT_TRUE(a->enabled);
}

TEST(CageOpenTest, DoorSwingsOpenOnlyOnceItsAnimatorIsOn) {
  pf::Engine eng;
  pf::GameObject& door = eng.create_object("Door");
  auto& anim = door.add<pf::Animator>();
  anim.enabled = false;
  auto& swing = door.add<GateDoorSwing>();
  swing.angle = 90;
  swing.duration = 0.5f;
  // Thirty frames of 1/60 s make 0.5 s, the whole swing duration, yet the angle must stay 0 while
  // the animator is off. The later sixty frames last twice the duration, so the door must also
  // stop at 90.
  for (int i = 0; i < 30; ++i) eng.frame(1.0f / 60);
  EXPECT_NEAR(door.transform().euler_angles().y, 0, 1e-3);
  anim.enabled = true;
  for (int i = 0; i < 60; ++i) eng.frame(1.0f / 60);
  EXPECT_NEAR(door.transform().euler_angles().y, 90, 0.5);
}

}  // namespace
