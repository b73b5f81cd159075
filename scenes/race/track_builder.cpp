// The one builder of the race world.
//
// Sections (search for the name in brackets):
//   [LEVELS]   per level: root, start, opponents' group and starts, waypoints, finish,
//              coins, stamina flasks and rocks, hurdles, speed limits, cut-scene camera placements
//   [TRACK]    the road, kerbs, walls and their colliders
//   [SINGLES]  what there is one of: start gates, "Dpoint", close-call sets, particles,
//              celebration particles, the snow shower
//   [WIRING]   OnoffObjects and WeatherSystem on the manager; the loading steps (an
//              environment, a level, the singles)
#include "scenes/race/track_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/registry.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "race/scenery_sets.h"
#include "riders/motion_scripts.h"
#include "riders/opponents.h"
#include "scenery/scenery_effects.h"
#include "scenes/looks.h"
#include "scenes/race/environments.h"
#include "scenes/race/levels.h"
#include "scenes/race/pickups.h"
#include "scenes/race/route.h"
#include "scenes/scene_kit.h"

namespace race {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

namespace {

// Four starting lanes across the track; the player takes lane 1, the opponents 2, 0 and 3.
constexpr std::array<float, 4> kLanes = {-0.6f, -0.2f, 0.2f, 0.6f};
constexpr int kPlayerLane = 1;
constexpr std::array<int, 3> kOpponentLanes = {2, 0, 3};
constexpr float kStartAt = 2;       // riders stand this far along the route
constexpr float kGateAt = 4.5f;     // the start gates just in front of them
constexpr float kWaypointGap = 20;  // opponents run straight between waypoints
constexpr float kKerb = 1.1f;       // kerb's outer edge, in half-widths
constexpr float kEdgeMin = 6, kEdgeMax = 40;  // edge colliders: short in bends, long on straights
constexpr float kEdgeSag = 0.25f;   // how far a bend may bow away from a straight edge

pf::Quat facing(const Route& r, float at) { return pf::Quat::look_rotation(r.forward(at)); }

GameObject& place(SceneBuilder& b, const std::string& name, GameObject* parent, Vec3 pos, pf::Quat rot = {}) {
  GameObject& o = b.object(name, parent);
  o.transform().set_local_position(pos);
  o.transform().set_local_rotation(rot);
  return o;
}

pf::BoxCollider& box(GameObject& o, Vec3 size, Vec3 center, bool trigger) {
  auto& c = o.add<pf::BoxCollider>();
  c.size = size;
  c.center = center;
  c.is_trigger = trigger;
  return c;
}

// Each waypoint names the one after it; the last names none, so opponents stop past the line.
void link_waypoints(const std::vector<GameObject*>& wps) {
  for (size_t i = 0; i < wps.size(); ++i) {
    auto& next = wps[i]->add<NextActivate>();
    if (i + 1 < wps.size()) next.Target = wps[i + 1];
  }
}

// A coin, close-call gate, flask or rock from the pickups' templates; a bare marker where the
// game has no such template, so the track still says where it stands.
GameObject& pickup(SceneBuilder& b, const char* name, GameObject& parent, Vec3 pos, pf::Quat rot) {
  if (const pf::TemplateFn* fn = pf::SceneRegistry::instance().find_template(name))
    if (GameObject* o = b.engine().instantiate(*fn, pos, rot, &parent)) return *o;
  return place(b, name, &parent, pos, rot);
}

// [LEVELS]

void build_hurdle(SceneBuilder& b, const LevelData& lv, const Route& route, const Hurdle& h, GameObject& group,
                  std::vector<GameObject*>& out) {
  const Vec3 at = route.across(h.at, h.side, lv.width);
  const pf::Quat rot = facing(route, h.at);
  const float span = lv.width * 0.45f;
  auto post = race_material(b, "RaceHurdlePost", Color::rgb(235, 235, 235));
  if (lv.row().mode == Mode::horse && h.kind == 1) {
    GameObject& o = place(b, "Hurdle1", &group, at, rot);
    o.set_tag("Hurdle1");
    box(o, {span, 1.4f, 0.6f}, {0, 0.7f, 0}, false);  // the horse runs into it (or jumps it)
    auto rail = race_material(b, "RaceHurdleRail", Color::rgb(210, 45, 40), "RaceKerb");
    for (float x : {-span / 2, span / 2})
      kit::prop(b, "Post", PrimitiveMesh::cylinder, post, {x, 0.75f, 0}, {0.18f, 0.75f, 0.18f}, &o);
    for (float y : {0.55f, 1.1f})
      kit::prop(b, "Rail", PrimitiveMesh::box, rail, {0, y, 0}, {span, 0.14f, 0.14f}, &o);
    out.push_back(&o);
  } else if (lv.row().mode == Mode::horse) {
    GameObject& o = place(b, "Hurdle2", &group, at, rot);
    o.set_tag("Hurdle2");
    box(o, {span * 0.8f, 1.2f, 1.4f}, {0, 0.6f, 0}, false);
    auto hay = race_material(b, "RaceHay", Color::rgb(226, 190, 96));
    auto strap = race_material(b, "RaceHayStrap", Color::rgb(150, 110, 50));
    kit::prop(b, "Bale", PrimitiveMesh::box, hay, {0, 0.6f, 0}, {span * 0.8f, 1.2f, 1.4f}, &o);
    for (float x : {-span * 0.2f, span * 0.2f})
      kit::prop(b, "Strap", PrimitiveMesh::box, strap, {x, 0.6f, 0}, {0.12f, 1.24f, 1.44f}, &o);
    out.push_back(&o);
  } else if (lv.row().environment == Env::desert) {
    // Oil drums: the bike has to go round them.
    GameObject& o = place(b, "Drums", &group, at, rot);
    box(o, {span * 0.7f, 1.3f, 1.4f}, {0, 0.65f, 0}, false);
    auto drum = race_material(b, "RaceDrum", Color::rgb(40, 110, 160));
    auto drum2 = race_material(b, "RaceDrumRust", Color::rgb(170, 80, 40));
    for (int k = 0; k < 3; ++k) {
      float x = (static_cast<float>(k) - 1) * span * 0.23f;
      kit::prop(b, "Drum", PrimitiveMesh::cylinder, k == 1 ? drum2 : drum, {x, 0.65f, 0}, {1.1f, 0.65f, 1.1f}, &o);
    }
    out.push_back(&o);
  } else {
    GameObject& o = place(b, "Barrier", &group, at, rot);
    box(o, {span, 1.1f, 0.8f}, {0, 0.55f, 0}, false);
    auto stripes = race_material(b, "RaceBarrier", Color::white(), "RaceKerb");
    auto foot = race_material(b, "RaceBarrierFoot", Color::rgb(60, 60, 66));
    kit::prop(b, "Board", PrimitiveMesh::box, stripes, {0, 0.75f, 0}, {span, 0.5f, 0.2f}, &o);
    for (float x : {-span / 2 + 0.3f, span / 2 - 0.3f})
      kit::prop(b, "Foot", PrimitiveMesh::box, foot, {x, 0.25f, 0}, {0.3f, 0.5f, 0.8f}, &o);
    out.push_back(&o);
  }
}

// Waypoints along the centre, the last one past the finish line so riders cross it.
void build_waypoints(SceneBuilder& b, const LevelData& lv, const Route& route, GameObject& root, LevelWorld& w) {
  const float L = route.length();
  GameObject& wps = b.object("Waypoints", &root);
  for (float at = 15; at < L; at += kWaypointGap) {
    GameObject& wp = place(b, "WayPoint", &wps, route.point(at), facing(route, at));
    wp.set_tag("WayPoint");
    box(wp, {lv.width, 4, 3}, {0, 2, 0}, true);
    w.waypoints.push_back(&wp);
  }
  GameObject& last = place(b, "WayPoint", &wps, route.point(L) + route.forward(L) * 10, facing(route, L));
  last.set_tag("WayPoint");
  box(last, {lv.width, 4, 3}, {0, 2, 0}, true);
  w.waypoints.push_back(&last);
  link_waypoints(w.waypoints);
}

// The finish's chequered arch with its amber beacons, blinking a second on and a second off.
void build_finish_arch(SceneBuilder& b, const LevelData& lv, GameObject& finish) {
  const TrackLook look = track_look(b, lv.row().environment);
  for (float side : {-1.0f, 1.0f})
    kit::prop(b, "FinishPillar", PrimitiveMesh::box, look.post, {side * (lv.width / 2 + 1), 3.8f, 0}, {1, 7.6f, 1}, &finish);
  kit::prop(b, "FinishBanner", PrimitiveMesh::box, look.chequer, {0, 7, 0}, {lv.width + 3, 1.6f, 0.3f}, &finish);
  kit::prop(b, "FinishBannerTop", PrimitiveMesh::box, look.banner, {0, 8, 0}, {lv.width + 3, 0.4f, 0.4f}, &finish);
  auto beacon = race_material(b, "RaceBeacon", Color::rgb(255, 170, 40), {}, true);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& post = place(b, "Beacon", &finish, {side * (lv.width / 2 + 1), 7.9f, 0});
    GameObject& lamp = kit::prop(b, "BeaconLamp", PrimitiveMesh::sphere, beacon, {0, 0, 0}, {0.7f, 0.7f, 0.7f}, &post);
    auto& glow = lamp.add<pf::Light>();
    glow.type = pf::LightType::point;
    glow.color = Color::rgb(255, 170, 40);
    glow.range = 12;
    lamp.set_active(false);
    post.add<LightBlinking>().PointLight = &lamp;
  }
}

// The finish line's trigger, the coins, the stamina flasks and the rocks.
void build_line_and_pickups(SceneBuilder& b, const LevelData& lv, const Route& route, GameObject& root,
                            GameObject& finish, LevelWorld& w) {
  GameObject& line = place(b, "CheckFinishPoint", &finish, {});
  box(line, {lv.width + 2, 6, 2}, {0, 3, 0}, true);
  w.finish_line = &line;

  GameObject& coins = b.object("Coins", &root);
  for (const CoinRow& row : lv.coins)
    for (int k = 0; k < row.count; ++k) {
      float at = row.at + 4 * static_cast<float>(k);
      w.coins.push_back(&pickup(b, pickups::Coin, coins, route.across(at, row.side, lv.width) + Vec3{0, 1.2f, 0}, facing(route, at)));
    }
  auto& culler = coins.add<SpinCuller>();
  for (GameObject* c : w.coins)
    if (GameObject* spin = c->find_child("Spin")) culler.spinners.push_back(spin);

  GameObject& spots = b.object("Pickups", &root);
  for (const Spot& p : lv.stamina)
    w.stamina.push_back(&pickup(b, pickups::Stamina, spots, route.across(p.at, p.side, lv.width), facing(route, p.at)));
  for (const Spot& p : lv.rocks)
    w.rocks.push_back(&pickup(b, pickups::Rock, spots, route.across(p.at, p.side, lv.width), facing(route, p.at)));
}

void build_speed_limits(SceneBuilder& b, const LevelData& lv, const Route& route, GameObject& root, LevelWorld& w) {
  GameObject& limits = b.object("SpeedLimits", &root);
  for (const SpeedLimit& s : lv.speed_limits) {
    GameObject& t = place(b, s.name, &limits, route.point(s.at), facing(route, s.at));
    box(t, {lv.width + 2, 5, 2}, {0, 2.5f, 0}, true);
    t.add<speedlimit>();  // its Enemy list is filled when the opponents take their seats
    w.speed_limits.push_back(&t);
  }
}

// A level that is not ridden in this load (`full` false) keeps only what the level manager's
// lists and the driver address: its root, start and finish points, its opponents' group and
// starts, its cut-scene camera places and its hurdles' group, with nothing to draw, touch or
// ride. A full level makes its objects in the order it always has, so their steps in a frame
// keep their order too.
LevelWorld build_level(SceneBuilder& b, const LevelData& lv, GameObject& zones, bool full) {
  LevelWorld w;
  w.full = full;
  const Route route(lv.route);
  const float L = route.length();
  w.route_length = L;

  GameObject& root = b.object("Level" + std::to_string(lv.index));
  root.set_active(false);
  w.model = &root;

  w.start = &place(b, "StartPoint", &root, route.across(kStartAt, kLanes[kPlayerLane], lv.width), facing(route, kStartAt));

  GameObject& group = b.object("ZoneEnemies" + std::to_string(lv.index), &zones);
  group.set_active(false);
  w.enemies = &group;
  w.opponent_speed = lv.opponent_speed;
  GameObject& starts = b.object("OpponentStarts", &root);
  for (int k = 0; k < lv.row().opponents && k < static_cast<int>(kOpponentLanes.size()); ++k)
    w.opponent_starts.push_back(&place(b, "OpponentStart" + std::to_string(k), &starts,
                                       route.across(kStartAt, kLanes[static_cast<size_t>(kOpponentLanes[static_cast<size_t>(k)])], lv.width),
                                       facing(route, kStartAt)));

  if (full) build_waypoints(b, lv, route, root, w);
  // The finish: the arch, the point the distance meters aim at, the line's trigger.
  GameObject& finish = place(b, "Finish", &root, route.point(L), facing(route, L));
  if (full) build_finish_arch(b, lv, finish);
  w.finish = &place(b, "FinishPoint", &finish, {});
  if (full) build_line_and_pickups(b, lv, route, root, finish, w);

  if (!lv.hurdles.empty()) {
    GameObject& hurdles = b.object("Hurdles", &root);
    hurdles.set_active(false);  // the hurdle set-up switches it on
    if (full)
      for (const Hurdle& h : lv.hurdles) build_hurdle(b, lv, route, h, hurdles, w.hurdles);
  }
  if (full) build_speed_limits(b, lv, route, root, w);

  GameObject& cams = b.object("CutsceneCameraPositions", &root);
  for (const CameraPlacement& c : lv.cameras) {
    Vec3 pos = route.across(c.at, c.side, lv.width) + Vec3{0, c.height, 0};
    Vec3 aim = route.point(c.look_at) + Vec3{0, 1.5f, 0};
    GameObject& cam = place(b, "CameraPosition" + std::to_string(w.camera_positions.size()), &cams, pos,
                            pf::Quat::look_rotation(aim - pos));
    w.camera_positions.push_back(&cam);
  }
  return w;
}

// [TRACK]

void build_track(SceneBuilder& b, const LevelData& lv, GameObject& root) {
  const Route route(lv.route);
  const float L = route.length();
  const TrackLook look = track_look(b, lv.row().environment);
  GameObject& track = b.object("Track", &root);
  auto strip = [&](const char* name, std::shared_ptr<pf::Mesh> mesh, std::shared_ptr<pf::Material> mat) {
    auto& r = b.object(name, &track).add<pf::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(mat);
  };
  // The road runs a little past both lines, so the start and finish stand on tarmac.
  strip("Road", route_strip(route, lv.width, -1, 1, 0.05f, 0.05f, lv.width), look.road);
  strip("KerbLeft", route_strip(route, lv.width, -kKerb, -1, 0.12f, 0.12f, 8), look.kerb);
  strip("KerbRight", route_strip(route, lv.width, 1, kKerb, 0.12f, 0.12f, 8), look.kerb);
  if (lv.row().environment != Env::city) {  // the city's edge is its pavement; elsewhere a low wall
    strip("WallLeft", route_strip(route, lv.width, -kKerb, -kKerb, 0, 0.8f, 8), look.wall);
    strip("WallRight", route_strip(route, lv.width, kKerb, kKerb, 0, 0.8f, 8), look.wall);
  }
  strip("StartLine", route_strip(route, lv.width, -1, 1, 0.07f, 0.07f, 1.5f, kGateAt + 1, kGateAt + 2.5f), look.chequer);
  strip("FinishLine", route_strip(route, lv.width, -1, 1, 0.07f, 0.07f, 1.5f, L - 1.5f, L), look.chequer);

  // The edges hold the riders on the track: solid walls along both kerbs, and one across
  // each end behind the start and past the run-out.
  GameObject& edges = b.object("Edges", &track);
  const float half = lv.width / 2;
  for (float at = 0; at < L;) {
    // As long as the route stays within kEdgeSag of the straight line from here.
    float len = kEdgeMin;
    const pf::Vec3 from = route.point(at);
    while (len < kEdgeMax && at + len < L) {
      const float next = std::min(len * 1.25f, kEdgeMax);
      const pf::Vec3 c = route.point(at + next), m = route.point(at + next / 2);
      if (pf::distance(m, (from + c) * 0.5f) > kEdgeSag) break;
      len = next;
    }
    len = std::min(len, L - at);
    const pf::Vec3 to = route.point(at + len), chord = to - from;
    const pf::Quat rot = pf::Quat::look_rotation(chord);
    const pf::Vec3 right = pf::Vec3{chord.z, 0, -chord.x}.normalized();
    for (float side : {-1.0f, 1.0f}) {
      GameObject& e = place(b, "Edge", &edges, (from + to) * 0.5f +
                                                   right * (side * (half * kKerb + 0.4f)), rot);
      box(e, {0.8f, 1.6f, chord.length() + 1}, {0, 0.8f, 0}, false);
    }
    at += len;
  }
  GameObject& back = place(b, "EdgeStart", &edges, route.point(0) - route.forward(0) * 2, facing(route, 0));
  box(back, {lv.width + 3, 2, 1}, {0, 1, 0}, false);
  GameObject& end = place(b, "EdgeRunOut", &edges, route.point(L) + route.forward(L) * 24, facing(route, L));
  box(end, {lv.width + 3, 2, 1}, {0, 1, 0}, false);
  // Run-out past the finish so the riders can stop.
  Route runout({{route.point(L).x, route.point(L).z},
                {route.point(L).x + route.forward(L).x * 25, route.point(L).z + route.forward(L).z * 25}});
  auto& ro = b.object("RunOut", &track).add<pf::MeshRenderer>();
  ro.mesh = route_strip(runout, lv.width, -1, 1, 0.05f, 0.05f, lv.width);
  ro.material = look.road;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& e = place(b, "Edge", &edges, runout.point(12.5f) + runout.right(12.5f) * (side * (half * kKerb + 0.4f)),
                          facing(runout, 12.5f));
    box(e, {0.8f, 1.6f, 26}, {0, 0.8f, 0}, false);
  }
}

// [SINGLES]

GameObject& particle(SceneBuilder& b, const std::string& name, GameObject* parent, Vec3 pos, std::string_view preset) {
  GameObject& o = place(b, name, parent, pos);
  looks::emit(o, preset);
  return o;
}

// Four stalls across the start, each with two doors that swing forward when its animator
// is enabled.
std::vector<pf::ObjRef> build_start_gates(SceneBuilder& b, const LevelData& lv, const Route& route) {
  GameObject& gates = place(b, "StartGates", nullptr, route.point(kGateAt), facing(route, kGateAt));
  auto frame = race_material(b, "RaceGateFrame", Color::rgb(236, 236, 240));
  auto door_mat = race_material(b, "RaceGateDoor", Color::rgb(30, 110, 200));
  auto top = race_material(b, "RaceGateTop", Color::rgb(210, 40, 40));
  const float stall = lv.width / 4;
  std::vector<pf::ObjRef> out;
  kit::prop(b, "GateBeam", PrimitiveMesh::box, top, {0, 3.4f, 0}, {lv.width + 0.6f, 0.6f, 1.2f}, &gates);
  for (int k = 0; k <= 4; ++k)
    kit::prop(b, "GatePost", PrimitiveMesh::box, frame, {-lv.width / 2 + stall * static_cast<float>(k), 1.6f, 0},
              {0.3f, 3.2f, 1.2f}, &gates);
  for (int k = 0; k < 4; ++k) {
    const float cx = -lv.width / 2 + stall * (static_cast<float>(k) + 0.5f);
    GameObject& gate = place(b, "HorseDoor" + std::to_string(k), &gates, {cx, 0, 0});
    auto& cage = gate.add<CageOpen>();
    for (float side : {-1.0f, 1.0f}) {
      // Hinged at the stall's post; the panel reaches to the middle of the stall.
      GameObject& door = place(b, side < 0 ? "DoorLeft" : "DoorRight", &gate, {side * (stall / 2 - 0.15f), 0, 0.5f});
      auto& anim = door.add<pf::Animator>();
      anim.enabled = false;
      door.add<GateDoorSwing>().angle = side < 0 ? -105.0f : 105.0f;
      kit::prop(b, "Panel", PrimitiveMesh::box, door_mat, {-side * (stall / 4 - 0.08f), 1.2f, 0},
                {stall / 2 - 0.16f, 2.0f, 0.12f}, &door);
      cage.Doors.push_back(&door);
    }
    out.push_back(&gate);
  }
  return out;
}

// The start gates, "Dpoint" and the particles stand where the set-up level `here` needs
// them; the weather goes on the manager.
void build_singles(SceneBuilder& b, const LevelData& here, RaceLayout& out, GameObject& manager) {
  OnoffObjects& onoff = *out.onoff;
  const Route here_route(here.route);
  for (pf::ObjRef& g : build_start_gates(b, here, here_route)) onoff.HorseDoors.push_back(g);
  const float L = here_route.length();
  GameObject& dpoint = place(b, "Dpoint", nullptr, here_route.point(L));
  dpoint.set_tag("Dpoint");
  out.dpoint = &dpoint;

  // Drifting air along the route: leaves, blown sand, snowflakes.
  for (const char* drift : {"JungleLeaves", "DesertDust", "SnowFall"}) {
    GameObject& group = b.object(drift);
    group.set_active(false);
    for (float at = 30; at < L; at += 120) particle(b, "Drift", &group, here_route.point(at) + Vec3{0, 3, 0}, drift);
    onoff.particles.push_back(&group);
  }

  // Celebration at the finish: city confetti, jungle leaves, sand bursts, snow sparkle.
  const Vec3 fin = here_route.point(L) + Vec3{0, 2, 0};
  constexpr std::array<const char*, 4> kCelebrations = {"CelebrationCity", "CelebrationJungle", "CelebrationSand",
                                                         "CelebrationSnow"};
  for (size_t i = 0; i < kCelebrations.size(); ++i)
    out.celebration_particles[i] = &particle(b, kCelebrations[i], nullptr, fin, kCelebrations[i]);
  for (GameObject* p : out.celebration_particles) p->set_active(false);

  // The snow shower: a wide slow fall from high up; the cycle moves it over the horse.
  GameObject& shower = particle(b, "SnowShower", nullptr, here_route.point(0) + Vec3{0, 22, 0}, "SnowShower");
  shower.set_active(false);
  out.snow_shower = &shower;
  auto& weather = manager.add<WeatherSystem>();
  weather.snow = &shower;
  out.weather = &weather;
}

// [WIRING]

}  // namespace

void seat_opponents(const LevelWorld& w) {
  if (!w.enemies) return;
  std::vector<pf::ObjRef> bikes;
  GameObject* first = w.waypoints.empty() ? nullptr : w.waypoints.front();
  for (size_t k = 0; k < w.enemies->children().size(); ++k) {
    GameObject* rider = w.enemies->child(k);
    if (k < w.opponent_starts.size()) {
      rider->transform().set_position(w.opponent_starts[k]->transform().position());
      rider->transform().set_rotation(w.opponent_starts[k]->transform().rotation());
    }
    if (auto* horse = rider->get<patrolling>()) {
      horse->Target = first;
      horse->Speed = w.opponent_speed;
    }
    if (auto* bike = rider->get<BikeAi>()) {
      bike->Target = first;
      bike->Speed = w.opponent_speed;
      bikes.push_back(rider);
    }
  }
  if (bikes.size() > 2) bikes.resize(2);
  for (GameObject* t : w.speed_limits)
    if (auto* limit = t->get<speedlimit>()) limit->Enemy = bikes;
}

std::shared_ptr<const RaceLayout> build_race_world(SceneBuilder& b, GameObject& manager, int level, Whole whole) {
  auto out = std::make_shared<RaceLayout>();
  const std::vector<LevelData>& table = levels();
  const LevelData* here = &table[static_cast<size_t>(level >= 0 && level < kLevelCount ? level : 0)];

  auto& onoff = manager.add<OnoffObjects>();
  out->onoff = &onoff;
  for (int s = 0; s < kEnvCount; ++s) {
    const std::string name(levels::env_name(static_cast<Env>(s)));
    onoff.SetEnv[static_cast<size_t>(s)].name = name;
    onoff.SetHurdle[static_cast<size_t>(s)].name = name;
    onoff.Skyboxes.push_back(sky(static_cast<Env>(s)));
  }

  // Solid ground under every level; the environments draw it.
  GameObject& ground = b.object("GroundCollider");
  box(ground, {6000, 1, 6000}, {0, -0.5f, 0}, false);

  // The groups the parts fill.
  GameObject* envs = &b.object("Environments");
  GameObject* zones = &b.object("ZoneEnemies");
  GameObject* bike_calls = &b.object("CloseCallBike");
  GameObject* horse_calls = &b.object("CloseCallHorse");
  bike_calls->set_active(false);
  horse_calls->set_active(false);
  onoff.CloseCallBike = bike_calls;
  onoff.CloseCallHorse = horse_calls;

  // A level's objects and its sets' groups; the close-call gates hang under their mode's set,
  // and only the set-up level's are on.
  auto objects = [out, zones, bike_calls, horse_calls, level](SceneBuilder& sb, const LevelData& lv, bool full) {
    OnoffObjects& sets = *out->onoff;
    LevelWorld& w = out->levels[static_cast<size_t>(lv.index)];
    w = build_level(sb, lv, *zones, full);
    const size_t slot = static_cast<size_t>(lv.row().environment);
    if (GameObject* h = w.model->find_child("Hurdles")) {
      auto& set = sets.SetHurdle[slot];
      (lv.row().mode == Mode::bike ? set.BikeObjects : set.HorseObjects).push_back(h);
    }
    if (!lv.close_calls.empty()) {
      GameObject& group = sb.object("CloseCalls" + std::to_string(lv.index), lv.row().mode == Mode::bike ? bike_calls : horse_calls);
      group.set_active(lv.index == level);
      if (full) {
        const Route route(lv.route);
        for (const CloseCall& c : lv.close_calls)
          w.close_calls.push_back(&pickup(sb, pickups::CloseCallGate, group, route.across(c.at, c.side, lv.width), facing(route, c.at)));
      }
    }
    GameObject& scenery = sb.object("Scenery", w.model);
    sets.SetEnv[slot].Objects.push_back(&scenery);
  };

  // The heavy work loads a piece a frame, so the loading bar follows it: the pictures in two
  // pieces, each whole environment, each whole level in three pieces (its objects, its track,
  // the scenery along it), then what there is one of. A light environment or level is too
  // little to be a piece and goes with the piece before it, so every level loads in as many.
  using Task = std::function<void(SceneBuilder&)>;
  std::vector<std::vector<Task>> pieces{{paint_road_pictures}, {paint_ground_pictures}};
  const bool ridden_in_range = level >= 0 && level < kLevelCount;
  for (int s = 0; s < kEnvCount; ++s) {
    const bool full = whole == Whole::every || (ridden_in_range && here->row().environment == static_cast<Env>(s));
    if (full) pieces.emplace_back();
    pieces.back().push_back([out, envs, s, full](SceneBuilder& sb) {
      GameObject& e = build_environment(sb, static_cast<Env>(s), envs, full);
      out->environments[static_cast<size_t>(s)] = &e;
      out->onoff->SetEnv[static_cast<size_t>(s)].Objects.push_back(&e);
    });
  }
  for (const LevelData& entry : table) {
    const LevelData* lv = &entry;
    if (whole == Whole::every || lv->index == level) {
      pieces.push_back({[objects, lv](SceneBuilder& sb) { objects(sb, *lv, true); }});
      pieces.push_back({[out, lv](SceneBuilder& sb) { build_track(sb, *lv, *out->levels[static_cast<size_t>(lv->index)].model); }});
      pieces.push_back({[out, lv](SceneBuilder& sb) {
        GameObject& scenery = *out->levels[static_cast<size_t>(lv->index)].model->find_child("Scenery");
        line_route(sb, lv->row().environment, Route(lv->route), lv->width, static_cast<uint32_t>(lv->index) + 1, scenery);
      }});
    } else {
      pieces.back().push_back([objects, lv](SceneBuilder& sb) { objects(sb, *lv, false); });
    }
  }
  for (std::vector<Task>& piece : pieces)
    b.part([piece = std::move(piece)](SceneBuilder& sb) {
      for (const Task& t : piece) t(sb);
    });

  b.part([out, here, &manager](SceneBuilder& sb) { build_singles(sb, *here, *out, manager); });
  return out;
}

}  // namespace race
