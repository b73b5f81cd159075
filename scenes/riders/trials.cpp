// "BikeTrial" and "HorseTrial": a short walled track outside the race, where the player's bike
// or horse is ridden with its own controls against two rivals that follow their waypoints. The
// bike track has a ramp, a hurdle and the two speed-limit triggers ("point12" slows the rivals
// to 10, "point7" sets 16 again); the horse track is open. No code of the game loads them:
// open them with `load BikeTrial` or `load HorseTrial`.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"
#include "riders/trial_helpers.h"
#include "scenes/looks.h"
#include "scenes/riders/riders.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

constexpr float kLength = 420;   // along +z from the start line
constexpr float kHalfWidth = 6.5f;
constexpr float kLane = 3.5f;    // the rivals' lanes, left and right of the middle

GameObject& solid(SceneBuilder& b, const std::string& name, PrimitiveMesh mesh, std::shared_ptr<pf::Material> m, Vec3 at,
                  Vec3 size, Vec3 euler = {}) {
  GameObject& o = kit::prop(b, name, mesh, std::move(m), at, size);
  o.transform().set_euler_angles(euler);
  // A collider of unit size: the object's scale makes it the prop's size.
  o.add<pf::BoxCollider>().size = Vec3::one();
  return o;
}

void scenery(SceneBuilder& b) {
  auto grass = kit::material(b, "TrialGrass", Color::rgb(96, 158, 78));
  auto tarmac = kit::material(b, "TrialTarmac", Color::rgb(70, 72, 78));
  auto line = kit::material(b, "TrialLine", Color::rgb(245, 245, 245));
  auto red = kit::material(b, "TrialBarrierRed", Color::rgb(210, 44, 40));
  auto white = kit::material(b, "TrialBarrierWhite", Color::rgb(240, 240, 240));
  auto bark = kit::material(b, "TrialBark", Color::rgb(100, 70, 46));
  auto hill = kit::material(b, "TrialHill", Color::rgb(120, 160, 110));

  kit::prop(b, "Grass", PrimitiveMesh::plane, grass, {0, -0.01f, kLength / 2}, {30, 1, 60});
  solid(b, "Ground", PrimitiveMesh::box, tarmac, {0, -0.5f, kLength / 2}, {kHalfWidth * 2, 1, kLength + 40});
  kit::prop(b, "StartLine", PrimitiveMesh::box, line, {0, 0.005f, 0}, {kHalfWidth * 2, 0.01f, 0.5f});
  kit::prop(b, "FinishLine", PrimitiveMesh::box, line, {0, 0.005f, kLength - 20}, {kHalfWidth * 2, 0.01f, 0.8f});
  for (float z = 6; z < kLength; z += 12)
    kit::prop(b, "CentreLine", PrimitiveMesh::box, line, {0, 0.005f, z}, {0.18f, 0.01f, 5});

  // Barriers along both edges, red and white in turn.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k * 4.0f < kLength + 20; ++k) {
      float z = -10 + static_cast<float>(k) * 4 + 2;
      solid(b, "Barrier", PrimitiveMesh::box, k % 2 ? red : white, {side * (kHalfWidth + 0.3f), 0.5f, z}, {0.6f, 1, 4});
    }
  // Trees and low hills beyond the barriers.
  for (int k = 0; k < 36; ++k) {
    float side = k % 2 ? 1.0f : -1.0f;
    float z = static_cast<float>(k) * 12 + static_cast<float>((k * 7) % 5);
    float x = side * (kHalfWidth + 5 + static_cast<float>((k * 13) % 9));
    float h = 2.5f + static_cast<float>((k * 5) % 3);
    kit::prop(b, "Trunk", PrimitiveMesh::cylinder, bark, {x, h / 2, z}, {0.35f, h / 2, 0.35f});
    auto leaf = kit::material(b, "TrialLeaves" + std::to_string(k % 3),
                              k % 3 == 0 ? Color::rgb(54, 120, 60) : k % 3 == 1 ? Color::rgb(70, 140, 66) : Color::rgb(90, 150, 60));
    kit::prop(b, "Crown", PrimitiveMesh::sphere, leaf, {x, h + 1.2f, z}, {2.6f, 2.8f, 2.6f});
  }
  for (int k = 0; k < 6; ++k) {
    float side = k % 2 ? 1.0f : -1.0f;
    kit::prop(b, "Hill", PrimitiveMesh::sphere, hill, {side * 70, -8, 60 + static_cast<float>(k) * 70}, {70, 26, 60});
  }
}

// Two waypoint chains, one a lane, ending past the finish.
std::array<GameObject*, 2> waypoint_chains(SceneBuilder& b) {
  std::array<GameObject*, 2> first{};
  for (int lane = 0; lane < 2; ++lane) {
    float x = lane == 0 ? -kLane : kLane;
    GameObject* next = nullptr;
    // Built from the far end back, so each names the one after it.
    for (int k = 10; k >= 1; --k) {
      GameObject& w = b.object("WayPoint" + std::to_string(lane) + "_" + std::to_string(k));
      w.set_tag("WayPoint");
      w.transform().set_position({x, 0, static_cast<float>(k) * 40});
      auto& box = w.add<pf::BoxCollider>();
      box.size = {3, 4, 3};
      box.is_trigger = true;
      if (next) w.add<NextActivate>().Target = next;
      next = &w;
    }
    first[static_cast<size_t>(lane)] = next;
  }
  return first;
}

void speed_limit(SceneBuilder& b, const std::string& name, float z, std::vector<pf::ObjRef> bikes) {
  GameObject& o = b.object(name);
  o.transform().set_position({0, 1, z});
  auto& box = o.add<pf::BoxCollider>();
  box.size = {kHalfWidth * 2, 3, 1};
  box.is_trigger = true;
  o.add<speedlimit>().Enemy = std::move(bikes);
}

void build_bike_trial(SceneBuilder& b) {
  looks::light_scene(b, "Trial");
  scenery(b);
  auto ramp = kit::material(b, "TrialRamp", Color::rgb(240, 196, 40));
  auto stripe = kit::material(b, "TrialHurdle", Color::rgb(30, 30, 34));
  // A ramp in the middle lane, 15 degrees up, its lip about 2.3 high.
  solid(b, "Ramp", PrimitiveMesh::box, ramp, {0, 0, 120}, {4, 2, 10}, {-15, 0, 0});
  // A hurdle across the left half.
  solid(b, "Hurdle", PrimitiveMesh::box, stripe, {-3, 0.45f, 220}, {6, 0.9f, 0.4f});

  // The player's bike first, so the driver's `MotorbikeController` is the one ridden.
  riders::PlayerBike player = riders::build_player_bike(b, 0);
  player.bike->set_tag("Player");
  player.bike->transform().set_position({0, 0, -4});
  GameObject& pad = riders::build_bike_controls(b);
  auto* ridden = player.bike->get<pf::MotorbikeController>();
  ridden->controls = pad.get<pf::MotorbikeControls>();
  ridden->set_enabled(true);  // what the race's roster does for the chosen bike

  auto chains = waypoint_chains(b);
  std::vector<pf::ObjRef> bikes;
  std::vector<pf::Ref<pf::Behaviour>> rivals;
  for (int i = 0; i < 2; ++i) {
    GameObject& r = riders::build_opponent_bike(b, "RivalBike" + std::to_string(i), i, chains[static_cast<size_t>(i)]);
    r.transform().set_position({i == 0 ? -kLane : kLane, 0, 0});
    r.get<BikeAi>()->Speed = 16;
    bikes.push_back(&r);
    rivals.push_back(r.get<BikeAi>());
  }
  speed_limit(b, "point12", 150, bikes);
  speed_limit(b, "point7", 250, bikes);


  GameObject& cam = b.object("MainCam");
  cam.add<pf::Camera>().field_of_view = 60;
  cam.transform().set_position({0, 3, -11});
  auto& follow = cam.add<pf::MotorbikeFollowCamera>();
  follow.target = player.bike;
  follow.rider = player.rider;

  GameObject& starter = b.object("TrialStart");
  auto& go = starter.add<TrialStart>();
  go.enable = rivals;
  go.show = {&pad};
}

void build_horse_trial(SceneBuilder& b) {
  looks::light_scene(b, "Trial");
  scenery(b);
  auto chains = waypoint_chains(b);
  std::vector<pf::Ref<pf::Behaviour>> rivals;
  for (int i = 0; i < 2; ++i) {
    GameObject& r = riders::build_opponent_horse(b, "RivalHorse" + std::to_string(i), i, chains[static_cast<size_t>(i)]);
    r.transform().set_position({i == 0 ? -kLane : kLane, 0, 0});
    r.get<patrolling>()->Speed = 11;
    rivals.push_back(r.get<patrolling>());
  }

  riders::HorsePlayer player = riders::build_horse_player(b);
  player.player->set_tag("Player");
  player.player->transform().set_position({0, 0, -4});
  riders::HorseControls controls = riders::build_horse_controls(b, player);

  GameObject& cam = b.object("MainCam");
  cam.add<pf::Camera>().field_of_view = 60;
  cam.transform().set_position({0, 4, -12});
  auto& follow = cam.add<pf::VehicleFollowCamera>();
  follow.target = player.player;
  follow.distance = 7.5f;
  follow.height = 3.4f;
  follow.look_height = 1.6f;

  GameObject& starter = b.object("TrialStart");
  auto& go = starter.add<TrialStart>();
  go.enable = rivals;
  go.show = {controls.canvas};
  go.horse = player.player->get<HorseControll>();
}

// Every rider side by side, turned a little towards the camera: the three player bikes, the
// three horses, then two rivals of each kind.
void build_lineup(SceneBuilder& b) {
  looks::light_scene(b, "Trial");
  auto floor = kit::material(b, "TrialTarmac", Color::rgb(70, 72, 78));
  kit::prop(b, "Floor", PrimitiveMesh::plane, floor, {0, 0, 0}, {6, 1, 3});
  float x = -13.5f;
  auto place = [&](GameObject& o, float width) {
    o.transform().set_position({x + width / 2, 0, 0});
    o.transform().set_euler_angles({0, -125, 0});
    x += width;
  };
  for (int i = 0; i < riders::kRiderCount; ++i) place(*riders::build_player_bike(b, i).bike, 2.6f);
  riders::HorsePlayer horses = riders::build_horse_player(b);
  horses.player->set_active(false);
  for (int i = 0; i < riders::kRiderCount; ++i)
    place(riders::build_horse_model(b, "ShowHorse" + std::to_string(i), i, nullptr), 3.1f);
  for (int i = 0; i < 2; ++i) place(riders::build_opponent_bike(b, "RivalBike" + std::to_string(i), i, nullptr), 2.6f);
  for (int i = 0; i < 2; ++i) place(riders::build_opponent_horse(b, "RivalHorse" + std::to_string(i), i, nullptr), 3.1f);
  GameObject& cam = b.object("MainCam");
  cam.add<pf::Camera>().field_of_view = 40;
  cam.transform().set_position({0, 3.2f, -17});
  cam.transform().look_at({0, 1, 0});
}

}  // namespace

PF_SCENE("RiderLineup", build_lineup);
PF_SCENE("BikeTrial", build_bike_trial);
PF_SCENE("HorseTrial", build_horse_trial);
