// The level data and the race world built from it: every level index has a route that fits
// its time limit, a waypoint chain, coins, a finish and its sets; only the set-up level shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "frame/run_state.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"
#include "race/scenery_sets.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "riders/follow_cameras.h"
#include "riders/opponents.h"
#include "scenery/scenery_effects.h"
#include "scenes/race/levels.h"
#include "scenes/race/route.h"
#include "scenes/race/track_builder.h"

namespace {

using race::Kind;
using race::LevelData;
using race::Mode;

// The level table's cycle: per mode, short city race, long city race, desert coins level,
// close-call level.
struct Expected {
  Mode mode;
  int time;
  race::Env env;
  Kind kind;
  int opponents;
};

Expected expected(int i) {
  // Opponents per index, as the start signal enables them.
  int opp = 1;
  if (i == 1 || i == 2 || i == 4) opp = 2;
  if (i == 3) opp = 3;
  if (i >= 6 && i <= 9) opp = 2;
  if (i >= 5 && i <= 24) {
    const int k = (i - 5) % 4;
    const race::Env env[] = {race::Env::city, race::Env::city, race::Env::desert, race::Env::snow};
    const Kind kinds[] = {Kind::race, Kind::race, Kind::coins, Kind::close_calls};
    return {Mode::horse, k == 0 ? 120 : 210, env[k], kinds[k], opp};
  }
  const int k = (i < 5 ? i : i - 20) % 4;
  const race::Env env[] = {race::Env::city, race::Env::city, race::Env::desert, race::Env::city};
  const Kind kinds[] = {Kind::race, Kind::race, Kind::coins, Kind::close_calls};
  return {Mode::bike, (k == 0 || k == 3) ? 90 : 180, env[k], kinds[k], opp};
}

TEST(LevelDataTest, EveryIndexFollowsTheLevelTable) {
  const auto& table = race::levels();
  ASSERT_EQ(table.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const LevelData& lv = table[static_cast<size_t>(i)];
    const Expected e = expected(i);
    EXPECT_EQ(lv.index, i);
    EXPECT_EQ(lv.row().mode, e.mode);
    EXPECT_FLOAT_EQ(lv.row().time_limit, static_cast<float>(e.time));
    EXPECT_EQ(lv.row().environment, e.env);
    EXPECT_EQ(lv.row().kind, e.kind);
    EXPECT_EQ(lv.row().opponents, e.opponents);
  }
}

TEST(LevelDataTest, RoutesFitTheirTimeLimits) {
  for (const LevelData& lv : race::levels()) {
    SCOPED_TRACE("level " + std::to_string(lv.index));
    const race::Route route(lv.route);
    const float run = route.length() / race::good_speed(lv.row().mode) + race::kStartSequenceSeconds;
    const float T = lv.row().time_limit;
    // A good run finishes with at least a quarter of the time to spare, and the track is
    // long enough to be a race rather than a sprint.
    EXPECT_LT(run, 0.75f * T);
    EXPECT_GT(run, 0.45f * T);
    // The opponents, at their speed, come in well behind a good run.
    const float opponents = route.length() / lv.opponent_speed + race::kStartSequenceSeconds;
    EXPECT_GT(opponents, 1.1f * run);
    // The player's top speed is clearly above the opponents'.
    EXPECT_GT(lv.row().mode == Mode::bike ? 26.0f : 18.0f, lv.opponent_speed * 1.1f);
  }
}

TEST(LevelDataTest, RoutesNeverRunIntoThemselves) {
  for (const LevelData& lv : race::levels()) {
    SCOPED_TRACE("level " + std::to_string(lv.index));
    const race::Route route(lv.route);
    const auto& s = route.samples();
    const auto& d = route.distances();
    // The start value is larger than any distance on a track, so the first pair compared replaces
    // it.
    float closest = 1e9f;
    // Every third sample is enough to find a crossing and makes the double loop about nine times
    // shorter. Pairs within 120 units along the route are left out, because neighbouring points
    // are close on any track.
    for (size_t i = 0; i < s.size(); i += 3)
      for (size_t j = i + 3; j < s.size(); j += 3)
        if (d[j] - d[i] > 120) closest = std::min(closest, pf::distance(s[i], s[j]));
    // With a width of 10, two separate stretches must stay more than 40 units apart.
    EXPECT_GT(closest, 2 * lv.width + 20);
  }
}

TEST(LevelDataTest, PlacementsStayOnTheRoute) {
  for (const LevelData& lv : race::levels()) {
    SCOPED_TRACE("level " + std::to_string(lv.index));
    const float L = race::Route(lv.route).length();
    int coins = 0;
    for (const auto& c : lv.coins) {
      coins += c.count;
      EXPECT_GT(c.at, 0);
      EXPECT_LT(c.at + 4 * static_cast<float>(c.count - 1), L);
      EXPECT_LE(std::fabs(c.side), 0.8f);
    }
    EXPECT_GT(coins, 2);
    for (const auto& h : lv.hurdles) {
      EXPECT_GT(h.at, 20);
      EXPECT_LT(h.at, L - 20);
    }
    if (lv.row().kind == Kind::close_calls) {
      EXPECT_TRUE(lv.hurdles.empty());
      EXPECT_GT(lv.close_calls.size(), 2u);
    } else {
      EXPECT_TRUE(lv.close_calls.empty());
      EXPECT_FALSE(lv.hurdles.empty());
    }
    ASSERT_EQ(lv.cameras.size(), 2u);
    if (lv.row().mode == Mode::bike) {
      std::set<std::string> names;
      for (const auto& s : lv.speed_limits) names.insert(s.name);
      EXPECT_TRUE(names.count("point12"));
      EXPECT_EQ(names.size(), lv.speed_limits.size());
    } else {
      EXPECT_TRUE(lv.speed_limits.empty());
    }
  }
}

// Horse levels carry two stamina flasks, the desert and snow ones two rocks as well, each by the
// kerb, on the track, before the finish and clear of every hurdle, gate and coin row, so a rider
// on the racing line meets none of them by chance. Bike levels carry neither.
TEST(LevelDataTest, FlasksAndRocksStandByTheKerbOfHorseLevels) {
  for (const LevelData& lv : race::levels()) {
    SCOPED_TRACE("level " + std::to_string(lv.index));
    const bool horse = lv.row().mode == Mode::horse;
    const bool rocky = horse && (lv.row().environment == race::Env::desert || lv.row().environment == race::Env::snow);
    EXPECT_EQ(lv.stamina.size(), horse ? 2u : 0u);
    EXPECT_EQ(lv.rocks.size(), rocky ? 2u : 0u);
    const float L = race::Route(lv.route).length();
    std::vector<race::Spot> spots = lv.stamina;
    spots.insert(spots.end(), lv.rocks.begin(), lv.rocks.end());
    for (const race::Spot& p : spots) {
      EXPECT_GT(p.at, 60);
      EXPECT_LT(p.at, L - 30);
      EXPECT_GE(std::fabs(p.side), 0.75f) << "by the kerb";
      EXPECT_LE(std::fabs(p.side), 0.9f) << "on the track";
      for (const auto& h : lv.hurdles) EXPECT_GT(std::fabs(h.at - p.at), 10) << "hurdle at " << h.at;
      for (const auto& c : lv.close_calls) EXPECT_GT(std::fabs(c.at - p.at), 10) << "gate at " << c.at;
      for (const auto& c : lv.coins)
        EXPECT_TRUE(p.at < c.at - 10 || p.at > c.at + 4 * static_cast<float>(c.count - 1) + 10) << "coins at " << c.at;
    }
  }
}

// ---- the built world ----

std::shared_ptr<const race::RaceLayout> g_layout;  // complete once the scene is built
// Level 8 is a horse level in the snow with close calls and two opponents, so it has gates of its
// own for the tests to check.
constexpr int kSetUpLevel = 8;

void build_world_for_test(pf::SceneBuilder& b) {
  pf::GameObject& manager = b.object("Manager");
  g_layout = race::build_race_world(b, manager, kSetUpLevel, race::Whole::every);
}
PF_SCENE("RaceWorldTest", build_world_for_test);

struct RaceWorldTest : ::testing::Test {
  pf::Engine eng;
  void SetUp() override {
    eng.start("RaceWorldTest");
  }

  // The level set-up's scenery steps, as the level manager runs them.
  void set_up(int i) {
    const LevelData& lv = race::levels()[static_cast<size_t>(i)];
    const char* env[] = {"City", "Jungle", "Desert", "Snow"};
    const std::string e = env[static_cast<size_t>(lv.row().environment)];
    g_layout->levels[static_cast<size_t>(i)].model->set_active(true);
    g_layout->levels[static_cast<size_t>(i)].enemies->set_active(true);
    if (lv.row().kind == Kind::close_calls) (lv.row().mode == Mode::bike ? RunState::of(eng).Bikecall : RunState::of(eng).Horsecall) = false;
    g_layout->onoff->SettingEnv(e);
    g_layout->onoff->SettingHurdle((lv.row().mode == Mode::bike ? "Bike" : "Horse") + e);
  }
  static bool shown(const pf::GameObject* o) { return o && o->active_in_hierarchy(); }
};

TEST_F(RaceWorldTest, EveryLevelHasItsObjects) {
  for (int i = 0; i < race::kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const race::LevelWorld& w = g_layout->levels[static_cast<size_t>(i)];
    const LevelData& lv = race::levels()[static_cast<size_t>(i)];
    ASSERT_NE(w.model, nullptr);
    EXPECT_FALSE(w.model->active_self()) << "off until the level is set up";
    ASSERT_NE(w.start, nullptr);
    ASSERT_NE(w.enemies, nullptr);
    EXPECT_FALSE(w.enemies->active_self());
    EXPECT_EQ(w.opponent_starts.size(), static_cast<size_t>(expected(i).opponents));
    EXPECT_NEAR(w.route_length, race::Route(lv.route).length(), 0.01f);

    // The waypoint chain runs from near the start to past the finish, close enough that an
    // opponent running straight between them stays on the track.
    ASSERT_GE(w.waypoints.size(), static_cast<size_t>(w.route_length / 25));
    for (size_t k = 0; k < w.waypoints.size(); ++k) {
      EXPECT_EQ(w.waypoints[k]->tag(), "WayPoint");
      auto* c = w.waypoints[k]->get<pf::BoxCollider>();
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->is_trigger);
      if (k) {
        EXPECT_LT(pf::distance(w.waypoints[k - 1]->transform().position(), w.waypoints[k]->transform().position()), 30);
      }
    }
    EXPECT_GT(pf::distance(w.waypoints.front()->transform().position(), w.start->transform().position()), 5);
    const pf::Vec3 past = w.waypoints.back()->transform().position() - w.finish->transform().position();
    EXPECT_GT(pf::dot(past, w.finish_line->transform().forward()), 5) << "the last waypoint lies beyond the line";

    ASSERT_NE(w.finish_line, nullptr);
    auto* line = w.finish_line->get<pf::BoxCollider>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->is_trigger);
    EXPECT_LT(pf::distance(w.finish->transform().position(), w.finish_line->transform().position()), 0.01f);
    EXPECT_GT(w.coins.size(), 2u);
    EXPECT_EQ(w.camera_positions.size(), 2u);
    EXPECT_EQ(w.speed_limits.empty(), lv.row().mode == Mode::horse);
    EXPECT_EQ(w.close_calls.empty(), lv.row().kind != Kind::close_calls);
    // The start faces down the track: the first waypoint lies ahead.
    const pf::Vec3 ahead = w.waypoints.front()->transform().position() - w.start->transform().position();
    EXPECT_GT(pf::dot(ahead.normalized(), w.start->transform().forward()), 0.9f);
  }
}

TEST_F(RaceWorldTest, LevelsShowExactlyTheirSets) {
  struct Case {
    int level;
    int env;               // environment slot switched on
    bool hurdles;          // the level's own hurdles on
    bool bike_calls, horse_calls;
    int particle;          // -1 none
  };
  const Case cases[] = {
      {0, 0, true, false, false, -1},
      {3, 0, false, true, false, -1},
      {7, 2, true, false, false, 1},
      {8, 3, false, false, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TearDown();
    SetUp();
    set_up(c.level);
    for (int s = 0; s < race::kEnvCount; ++s) EXPECT_EQ(shown(g_layout->environments[static_cast<size_t>(s)]), s == c.env);
    const race::LevelWorld& w = g_layout->levels[static_cast<size_t>(c.level)];
    for (auto* h : w.hurdles) EXPECT_EQ(shown(h), c.hurdles);
    EXPECT_EQ(g_layout->onoff->CloseCallBike->active_self(), c.bike_calls);
    EXPECT_EQ(g_layout->onoff->CloseCallHorse->active_self(), c.horse_calls);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(g_layout->onoff->particles[static_cast<size_t>(p)]->active_self(), p == c.particle);
    EXPECT_EQ(eng.active_scene()->render_settings().sky.name,
              g_layout->onoff->Skyboxes[static_cast<size_t>(c.env)]->name);
    // Of every level's scenery, only this level's can be seen.
    for (int i = 0; i < race::kLevelCount; ++i)
      if (i != c.level) {
        EXPECT_FALSE(shown(g_layout->levels[static_cast<size_t>(i)].model));
      }
    EXPECT_TRUE(RunState::of(eng).Bikecall);
    EXPECT_TRUE(RunState::of(eng).Horsecall);
  }
}

TEST_F(RaceWorldTest, OnlyTheSetUpLevelsCloseCallGatesStandInTheSet) {
  set_up(kSetUpLevel);
  const race::LevelWorld& here = g_layout->levels[kSetUpLevel];
  ASSERT_FALSE(here.close_calls.empty());
  for (auto* g : here.close_calls) EXPECT_TRUE(shown(g));
  // These are the horse close-call levels after level 8, each four further on. They use the same
  // kind of set, so switching that set on must not bring their gates with it.
  for (int i : {12, 16, 20, 24})
    for (auto* g : g_layout->levels[static_cast<size_t>(i)].close_calls) EXPECT_FALSE(shown(g));
}

TEST_F(RaceWorldTest, SingleObjectsStandForTheSetUpLevel) {
  // set_up is not called in this test: these objects are placed when the world is built, for the
  // level number given to the builder.
  const race::LevelWorld& here = g_layout->levels[kSetUpLevel];
  ASSERT_NE(g_layout->dpoint, nullptr);
  EXPECT_EQ(g_layout->dpoint->tag(), "Dpoint");
  EXPECT_LT(pf::distance(g_layout->dpoint->transform().position(), here.finish->transform().position()), 0.01f);
  // The lookup by tag must give this very object, since code that searches for the tag gets just
  // one result.
  EXPECT_EQ(eng.find_with_tag("Dpoint"), g_layout->dpoint);
  ASSERT_EQ(g_layout->onoff->HorseDoors.size(), 4u);
  for (auto& gate : g_layout->onoff->HorseDoors) {
    ASSERT_TRUE(gate);
    auto* cage = gate->get<CageOpen>();
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(cage->Doors.size(), 2u);
    // All four gates stand within 12 units of the start of the set-up level.
    EXPECT_LT(pf::distance(gate->transform().position(), here.start->transform().position()), 12);
  }
  for (auto* p : g_layout->celebration_particles) {
    ASSERT_NE(p, nullptr);
    // The celebration effects wait switched off.
    EXPECT_FALSE(p->active_self());
  }
  ASSERT_NE(g_layout->weather, nullptr);
  EXPECT_EQ(g_layout->weather->snow.get(), g_layout->snow_shower);
}

TEST_F(RaceWorldTest, StartGatesOpenTheirDoors) {
  set_up(kSetUpLevel);
  std::vector<pf::Quat> closed;
  // The rotations are stored in the order gates and doors are walked, and the loop further down
  // walks them the same way, so k pairs each door with its own closed position.
  for (auto& gate : g_layout->onoff->HorseDoors)
    for (auto& d : gate->get<CageOpen>()->Doors) closed.push_back(d->transform().rotation());
  for (auto& gate : g_layout->onoff->HorseDoors) gate->get<CageOpen>()->OpenDoors();
  // One second of frames gives the doors time to swing, as they are measured only at the end.
  for (int f = 0; f < 60; ++f) eng.frame(1.0f / 60);
  size_t k = 0;
  for (auto& gate : g_layout->onoff->HorseDoors)
    for (auto& d : gate->get<CageOpen>()->Doors) {
      const pf::Quat q = d->transform().rotation(), c = closed[k++];
      // A quaternion and its negative describe the same rotation, so the sign is dropped.
      const float dotq = std::fabs(q.x * c.x + q.y * c.y + q.z * c.z + q.w * c.w);
      // The angle between two rotations is twice the arc cosine of their dot product. Rounding can
      // push that slightly above 1, where acos gives no number, so it is capped. A turn of more
      // than 90 degrees means a dot product below about 0.707.
      EXPECT_GT(2 * std::acos(std::min(1.0f, dotq)) * pf::kRad2Deg, 90);
    }
}

TEST_F(RaceWorldTest, TheTrackHoldsARiderOnIt) {
  set_up(0);
  eng.frame(1.0f / 60);
  const race::LevelWorld& w = g_layout->levels[0];
  // Across the track from the start: solid edges on both sides, within a kerb's reach.
  const pf::Vec3 from = w.start->transform().position() + pf::Vec3{0, 0.8f, 0} + w.start->transform().forward() * 40;
  for (float side : {-1.0f, 1.0f}) {
    pf::RaycastHit hit;
    ASSERT_TRUE(eng.physics().raycast(from, w.start->transform().right() * side, 30, &hit));
    // The ray reaches 30 units although the edge must be within 14, so an edge that stands too far
    // out fails with its real distance.
    EXPECT_LT(hit.distance, 14);
  }
  pf::RaycastHit ground;
  ASSERT_TRUE(eng.physics().raycast(from, {0, -1, 0}, 5, &ground));
  EXPECT_NEAR(ground.point.y, 0, 0.01f);
}

TEST_F(RaceWorldTest, OpponentsTakeTheirSeats) {
  for (int level : {1, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const race::LevelWorld& w = g_layout->levels[static_cast<size_t>(level)];
    const bool bikes = race::levels()[static_cast<size_t>(level)].row().mode == Mode::bike;
    for (int k = 0; k < 2; ++k) {
      pf::GameObject& rider = eng.create_object("Opponent" + std::to_string(k), w.enemies);
      if (bikes) rider.add<BikeAi>(); else rider.add<patrolling>();
    }
    race::seat_opponents(w);
    for (size_t k = 0; k < 2; ++k) {
      pf::GameObject* rider = w.enemies->child(k);
      EXPECT_LT(pf::distance(rider->transform().position(), w.opponent_starts[k]->transform().position()), 1e-3f);
      pf::ObjRef target = bikes ? rider->get<BikeAi>()->Target : rider->get<patrolling>()->Target;
      EXPECT_EQ(target.get(), w.waypoints.front());
      EXPECT_FLOAT_EQ(bikes ? rider->get<BikeAi>()->Speed : rider->get<patrolling>()->Speed, w.opponent_speed);
    }
    for (pf::GameObject* t : w.speed_limits) EXPECT_EQ(t->get<speedlimit>()->Enemy.size(), bikes ? 2u : 0u);
    // The chain: each waypoint names the next, the last none.
    for (size_t k = 0; k + 1 < w.waypoints.size(); ++k)
      EXPECT_EQ(w.waypoints[k]->get<NextActivate>()->Target.get(), w.waypoints[k + 1]);
    EXPECT_FALSE(w.waypoints.back()->get<NextActivate>()->Target);
  }
}

}  // namespace

// ---- the city's scenery effects ----

template <class T>
std::vector<T*> all_of(pf::Engine& eng) {
  // Collects at most one component per object and does not ask whether the object is active, so it
  // also finds those in an environment that is off. The pointers are good only until the scene is
  // started again.
  std::vector<T*> out;
  for (pf::Scene* s : eng.loaded_scenes())
    for (auto& o : s->objects())
      if (T* t = o->get<T>()) out.push_back(t);
  return out;
}

TEST_F(RaceWorldTest, CitySearchlightsSweepTheirEllipsesHighOverTheStraight) {
  set_up(0);
  eng.frame(1.0f / 60);
  const auto lights = all_of<SearchLightWorking>(eng);
  ASSERT_EQ(lights.size(), 2u);
  for (SearchLightWorking* l : lights) {
    ASSERT_TRUE(shown(&l->object()));
    ASSERT_NE(l->object().parent(), nullptr);
    // The light moves, so its fixed parent is measured to place it over the street.
    const pf::Vec3 mount = l->object().parent()->transform().position();
    EXPECT_LT(std::fabs(mount.x), 20.0f) << "over the street";
    EXPECT_GT(mount.z, 0.0f) << "ahead of the start line";
  }
  // One turn of 72 frames: each light stands on its ellipse about its mount, never lower
  // than 25 units above the ground, and the lamp's beam points at it.
  const float start[] = {lights[0]->alpha - 5, lights[1]->alpha - 5};  // one frame has run
  for (int k = 0; k < 72; ++k) {
    for (size_t i = 0; i < lights.size(); ++i) {
      const pf::GameObject& o = lights[i]->object();
      const float a = (start[i] + 5 * static_cast<float>(k)) * pf::kDeg2Rad;
      const pf::Vec3 rel = o.transform().position() - o.parent()->transform().position();
      EXPECT_NEAR(rel.x, 10 * std::sin(a), 1e-3f);
      EXPECT_NEAR(rel.y, 5 * std::cos(a), 1e-3f);
      EXPECT_NEAR(rel.z, 0, 1e-3f);
      EXPECT_GT(o.transform().position().y, 25.0f);
    }
    // The frame comes after the checks, so the first pass looks at the position that is already
    // there.
    eng.frame(1.0f / 60);
  }
  for (lookAt* aim : all_of<lookAt>(eng)) {
    // Objects of this type that have nothing to aim at are passed over.
    if (!aim->enemy) continue;
    const pf::Vec3 to = (aim->enemy->transform().position() - aim->object().transform().position()).normalized();
    // A value of 0.99 lets the beam be off by about 8 degrees at most.
    EXPECT_GT(dot(aim->object().transform().forward(), to), 0.99f) << "the beam follows its light";
  }
  // Off with the city: a desert level's frames leave the sweep where it was.
  TearDown();
  SetUp();
  set_up(7);
  // The lights are collected again because the restart built new ones; the earlier list points
  // into the old scene.
  const float before = all_of<SearchLightWorking>(eng)[0]->alpha;
  for (int k = 0; k < 10; ++k) eng.frame(1.0f / 60);
  // The values can be compared exactly, since a light that is off must not be touched at all.
  EXPECT_EQ(all_of<SearchLightWorking>(eng)[0]->alpha, before);
}

TEST_F(RaceWorldTest, TheCitysLookControlsRetextureItsStreetsAndSky) {
  set_up(0);
  const auto changes = all_of<ChangeEnvTextures>(eng);
  ASSERT_EQ(changes.size(), 1u);
  ChangeEnvTextures& c = *changes[0];
  ASSERT_EQ(c.SetTexture.size(), 3u) << "day, snow and night";
  // The road the level's track is drawn with is the look's Road.
  bool road_drawn = false;
  for (pf::MeshRenderer* r : all_of<pf::MeshRenderer>(eng))
    road_drawn |= r->material == c.Road && shown(&r->object());
  EXPECT_TRUE(road_drawn);
  struct Case {
    const char* button;
    const char* windows;
    const char* road;
    const char* grass;
    const char* sky;
  };
  // Day comes last, so it has to undo the snow look and not merely match what was there at the
  // start.
  const Case cases[] = {{"NightLook", "RaceWindowsNight", "RaceAsphaltNight", "RaceGrassNight", "RaceSkyCityNight"},
                        {"SnowLook", "RaceWindowsSnow", "RaceAsphaltSnow", "RaceGrassSnow", "RaceSkyCitySnow"},
                        {"DayLook", "RaceWindows", "RaceAsphalt", "RaceGrass", "RaceSkyCity"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.button);
    pf::GameObject* o = eng.find(k.button);
    ASSERT_NE(o, nullptr) << "shown while the city is";
    // The click goes through the button, so the link from the button to the look is tested along
    // with the look itself.
    o->get<pf::Button>()->click();
    // All six building materials share one window picture per look, and both grass materials share
    // one grass picture.
    for (auto* m : {&c.buildz1, &c.buildz2, &c.buildz3, &c.buildz4, &c.buildz5, &c.buildz6})
      EXPECT_EQ((*m)->main_texture, k.windows);
    EXPECT_EQ(c.Road->main_texture, k.road);
    EXPECT_EQ(c.Grass1->main_texture, k.grass);
    EXPECT_EQ(c.Grass2->main_texture, k.grass);
    EXPECT_EQ(eng.active_scene()->render_settings().sky.name, k.sky);
    EXPECT_NE(eng.textures().find(k.windows), nullptr) << "the look's pictures exist";
  }
  // Outside the city its controls are gone with it.
  TearDown();
  SetUp();
  set_up(7);
  // Level 7 lies in the desert, and the lookup that found this button in the city now finds
  // nothing.
  EXPECT_EQ(eng.find("NightLook"), nullptr);
}

namespace {

// Each placed flask and rock is its template (tag, solid or reaching collider) standing where
// the level data says, under the level's root.
TEST_F(RaceWorldTest, FlasksAndRocksStandWhereTheLevelSays) {
  for (int i = 0; i < race::kLevelCount; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const race::LevelWorld& w = g_layout->levels[static_cast<size_t>(i)];
    const LevelData& lv = race::levels()[static_cast<size_t>(i)];
    const race::Route route(lv.route);
    const struct {
      const std::vector<race::Spot>& spots;
      const std::vector<pf::GameObject*>& placed;
      const char* tag;
    } kinds[] = {{lv.stamina, w.stamina, "Stamina"}, {lv.rocks, w.rocks, "Rock"}};
    for (const auto& k : kinds) {
      ASSERT_EQ(k.placed.size(), k.spots.size()) << k.tag;
      for (size_t n = 0; n < k.spots.size(); ++n) {
        const pf::GameObject* o = k.placed[n];
        EXPECT_EQ(o->tag(), k.tag);
        EXPECT_NE(o->get<pf::SphereCollider>(), nullptr) << k.tag;
        EXPECT_LT(pf::distance(o->transform().position(), route.across(k.spots[n].at, k.spots[n].side, lv.width)), 0.01f);
        bool under_root = false;
        for (const pf::GameObject* up = o; up; up = up->parent()) under_root |= up == w.model;
        EXPECT_TRUE(under_root) << k.tag;
      }
    }
  }
}

}  // namespace
