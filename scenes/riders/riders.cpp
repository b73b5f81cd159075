// The riders, from primitives in the look of the showroom: glossy single-colour paint, dark
// rubber, brushed steel, warm lamps; riders in one-piece suits with matching helmets, jockeys in
// silks. The three player bikes are a sport bike, a trail bike and a cruiser, the three horses
// a thoroughbred, a draught horse and a pony, in the proportions of their ghosts, so the replay
// matches the rider that made it. The controls canvases are in controls.cpp.
//
// Sections (search for the name in brackets):
//   [MATERIALS]  rubber, steel, lamps, tack and each rider's colours
//   [BIKES]      a bike's frame, wheels and rider figure, and its controller
//   [HORSES]     a horse's body, legs and jockey; an opponent's root
//   [BUILDERS]   the player's bikes and horse, the opponents' bikes and horses
//   [TEMPLATES]  the same as templates for the scenes
#include "scenes/riders/riders.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/motorbike.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"
#include "riders/horse_control.h"
#include "riders/horse_legs.h"
#include "riders/opponents.h"
#include "scenes/looks.h"
#include "scenes/scene_kit.h"

namespace riders {

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::Vec3;
using Mat = std::shared_ptr<pf::Material>;

// [MATERIALS]

Mat mat(pf::Scene& sc, const std::string& name, Color c) { return kit::material(sc, name, c); }

Mat rubber(pf::Scene& sc) { return mat(sc, "RiderTyre", Color::rgb(26, 26, 29)); }
Mat steel(pf::Scene& sc) { return mat(sc, "RiderSteel", Color::rgb(176, 180, 190)); }
Mat chrome(pf::Scene& sc) { return mat(sc, "RiderChrome", Color::rgb(222, 224, 232)); }
Mat seat(pf::Scene& sc) { return mat(sc, "RiderSeat", Color::rgb(40, 32, 28)); }
Mat lamp(pf::Scene& sc) { return mat(sc, "RiderHeadlight", Color::rgb(255, 240, 170)); }
Mat visor(pf::Scene& sc) { return mat(sc, "RiderVisor", Color::rgb(30, 36, 52)); }
Mat skin_tone(pf::Scene& sc) { return mat(sc, "RiderSkinTone", Color::rgb(226, 186, 152)); }
Mat glove(pf::Scene& sc) { return mat(sc, "RiderGlove", Color::rgb(34, 34, 38)); }
Mat hoof(pf::Scene& sc) { return mat(sc, "HorseHoof", Color::rgb(48, 40, 36)); }
Mat leather(pf::Scene& sc) { return mat(sc, "HorseTack", Color::rgb(96, 56, 30)); }

// A rider's colours: paint of the machine (or the saddle cloth), suit and helmet.
struct Livery {
  Color paint, suit, trim;
};

// Player liveries first (index 0..2), then the opponents'.
constexpr std::array<Livery, 9> kLiveries = {{
    {Color::rgb(204, 38, 38), Color::rgb(236, 236, 240), Color::rgb(204, 38, 38)},  // red sport bike
    {Color::rgb(38, 96, 212), Color::rgb(250, 196, 40), Color::rgb(38, 96, 212)},   // blue trail bike
    {Color::rgb(40, 150, 74), Color::rgb(40, 44, 50), Color::rgb(232, 232, 236)},    // green cruiser
    {Color::rgb(240, 140, 30), Color::rgb(70, 70, 78), Color::rgb(240, 140, 30)},    // rivals: orange
    {Color::rgb(130, 60, 180), Color::rgb(235, 235, 240), Color::rgb(130, 60, 180)},  // purple
    {Color::rgb(235, 200, 30), Color::rgb(30, 30, 36), Color::rgb(235, 200, 30)},    // yellow
    {Color::rgb(20, 160, 170), Color::rgb(240, 240, 244), Color::rgb(20, 160, 170)},  // teal
    {Color::rgb(220, 80, 140), Color::rgb(40, 40, 46), Color::rgb(220, 80, 140)},    // pink
    {Color::rgb(120, 124, 132), Color::rgb(190, 40, 40), Color::rgb(20, 20, 24)},     // graphite
}};

const Livery& livery(int i) { return kLiveries[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(kLiveries.size()) - 1))]; }

Mat paint_of(pf::Scene& sc, int i) { return mat(sc, "RiderPaint" + std::to_string(i), livery(i).paint); }
Mat suit_of(pf::Scene& sc, int i) { return mat(sc, "RiderSuit" + std::to_string(i), livery(i).suit); }
Mat trim_of(pf::Scene& sc, int i) { return mat(sc, "RiderTrim" + std::to_string(i), livery(i).trim); }

using kit::part;

GameObject& pivot(Engine& e, const char* name, Vec3 pos, GameObject* parent) {
  GameObject& o = e.create_object(name, parent);
  o.transform().set_local_position(pos);
  return o;
}

// [BIKES]

struct BikeShape {
  float wheelbase, wheel, seat_height, bar_height;
  float fairing;  // 0 naked, 1 full fairing
  float lean;     // rider's forward lean, degrees
};

constexpr std::array<BikeShape, kRiderCount> kBikeShapes = {{
    {1.45f, 0.66f, 0.95f, 1.15f, 1, 28},    // sport
    {1.5f, 0.8f, 1.1f, 1.35f, 0, 12},       // trail
    {1.8f, 0.7f, 0.8f, 1.25f, 0.6f, 4},     // cruiser
}};

struct BikeParts {
  GameObject* root;
  GameObject* body;
  GameObject* rider;
  GameObject* suit;
  std::vector<pf::ObjRef> wheels;
};

// The rider on a bike: suit parts under "Suit" (the garage's skins dress that group), face,
// visor and gloves outside it.
GameObject& bike_rider(Engine& e, GameObject& body, int look, const BikeShape& s, GameObject*& suit_out) {
  pf::Scene& sc = *body.scene();
  float half = s.wheelbase / 2;
  float seat_z = -half * 0.3f, bar_z = half - 0.2f;
  GameObject& r = pivot(e, "Rider", {0, s.seat_height + 0.02f, seat_z}, &body);
  r.transform().set_local_euler_angles({s.lean, 0, 0});
  GameObject& suit = pivot(e, "Suit", {}, &r);
  Mat cloth = suit_of(sc, look), helmet = trim_of(sc, look);
  part(e, "Torso", PrimitiveMesh::capsule, cloth, {0, 0.42f, 0}, {0.42f, 0.3f, 0.3f}, &suit);
  part(e, "Helmet", PrimitiveMesh::sphere, helmet, {0, 0.98f, 0.05f}, {0.34f, 0.34f, 0.36f}, &suit);
  part(e, "HelmetStripe", PrimitiveMesh::box, cloth, {0, 1.13f, 0.02f}, {0.08f, 0.06f, 0.34f}, &suit);
  part(e, "Visor", PrimitiveMesh::box, visor(sc), {0, 0.98f, 0.19f}, {0.26f, 0.1f, 0.06f}, &r);
  float reach = pf::distance(Vec3{0, s.seat_height + 0.7f, seat_z}, Vec3{0, s.bar_height, bar_z});
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Thigh", PrimitiveMesh::capsule, cloth, {0.16f * side, 0.02f, 0.18f}, {0.16f, 0.2f, 0.16f}, &suit, {80, 0, 0});
    part(e, "Shin", PrimitiveMesh::capsule, cloth, {0.2f * side, -0.25f, 0.38f}, {0.14f, 0.2f, 0.14f}, &suit, {-20, 0, 0});
    part(e, "Boot", PrimitiveMesh::box, glove(sc), {0.21f * side, -0.48f, 0.44f}, {0.12f, 0.12f, 0.22f}, &r);
    part(e, "Arm", PrimitiveMesh::capsule, cloth, {0.25f * side, 0.6f, 0.28f}, {0.12f, reach * 0.42f, 0.12f}, &suit,
         {70 - s.lean, 0, 0});
    part(e, "Glove", PrimitiveMesh::sphere, glove(sc), {0.27f * side, 0.5f, 0.62f}, {0.12f, 0.12f, 0.12f}, &r);
  }
  suit_out = &suit;
  return r;
}

// A wheel: a pivot on the axle that the bike rolls about its x axis, with tyre, rim and hub.
GameObject& wheel(Engine& e, const char* name, float diameter, float z, GameObject& body) {
  pf::Scene& sc = *body.scene();
  GameObject& w = pivot(e, name, {0, diameter / 2, z}, &body);
  part(e, "Tyre", PrimitiveMesh::cylinder, rubber(sc), {}, {diameter, 0.09f, diameter}, &w, {0, 0, 90});
  part(e, "Rim", PrimitiveMesh::cylinder, steel(sc), {}, {diameter * 0.62f, 0.1f, diameter * 0.62f}, &w, {0, 0, 90});
  // Spokes show the wheel turning.
  for (int k = 0; k < 3; ++k)
    part(e, "Spoke", PrimitiveMesh::box, chrome(sc), {}, {0.11f, diameter * 0.6f, 0.05f}, &w,
         {static_cast<float>(k) * 60, 0, 0});
  return w;
}

BikeParts bike_model(Engine& e, const std::string& name, int shape, int look, GameObject* parent) {
  const BikeShape& s = kBikeShapes[static_cast<size_t>(std::clamp(shape, 0, kRiderCount - 1))];
  GameObject& root = e.create_object(name, parent);
  pf::Scene& sc = *root.scene();
  Mat paint = paint_of(sc, look);
  GameObject& body = pivot(e, "Body", {}, &root);  // child 0: leans
  float r = s.wheel / 2, half = s.wheelbase / 2;
  GameObject& front = wheel(e, "FrontWheel", s.wheel, half, body);  // child 0 of the body
  GameObject& rear = wheel(e, "RearWheel", s.wheel, -half, body);   // child 1
  // Child 2: exhaust smoke, switched off when the race ends.
  GameObject& smoke = pivot(e, "ExhaustSmoke", {0.22f, r + 0.05f, -half - 0.15f}, &body);
  smoke.transform().set_local_euler_angles({-60, 0, 0});
  looks::emit(smoke, "ExhaustSmoke");

  part(e, "Frame", PrimitiveMesh::box, paint, {0, r + 0.3f, 0}, {0.26f, 0.3f, s.wheelbase * 0.85f}, &body);
  part(e, "Engine", PrimitiveMesh::box, steel(sc), {0, r + 0.12f, 0.05f}, {0.34f, 0.3f, 0.5f}, &body);
  part(e, "Tank", PrimitiveMesh::box, paint, {0, s.seat_height - 0.02f, half * 0.3f}, {0.4f, 0.3f, 0.6f}, &body);
  part(e, "Seat", PrimitiveMesh::box, seat(sc), {0, s.seat_height, -half * 0.35f}, {0.3f, 0.1f, 0.6f}, &body);
  for (float side : {-1.0f, 1.0f})
    part(e, "Fork", PrimitiveMesh::box, chrome(sc), {0.1f * side, (r + s.bar_height) / 2, half - 0.08f},
         {0.06f, s.bar_height - r, 0.06f}, &body, {-20, 0, 0});
  part(e, "Handlebar", PrimitiveMesh::box, steel(sc), {0, s.bar_height, half - 0.2f}, {0.8f, 0.07f, 0.07f}, &body);
  part(e, "Headlight", PrimitiveMesh::sphere, lamp(sc), {0, s.bar_height - 0.2f, half + 0.05f}, {0.2f, 0.2f, 0.2f}, &body);
  part(e, "Tail", PrimitiveMesh::box, paint, {0, s.seat_height + 0.05f, -half + 0.05f}, {0.3f, 0.12f, 0.4f}, &body,
       {-12, 0, 0});
  part(e, "TailLight", PrimitiveMesh::box, mat(sc, "RiderTailLight", Color::rgb(230, 30, 30)),
       {0, s.seat_height + 0.09f, -half - 0.15f}, {0.16f, 0.06f, 0.04f}, &body, {-12, 0, 0});
  if (s.fairing > 0)
    part(e, "Fairing", PrimitiveMesh::sphere, paint, {0, s.bar_height - 0.25f, half - 0.1f},
         {0.5f, 0.55f * s.fairing, 0.7f * s.fairing}, &body);
  else
    part(e, "Fender", PrimitiveMesh::box, paint, {0, s.wheel + 0.05f, half + 0.05f}, {0.22f, 0.05f, 0.7f}, &body, {-10, 0, 0});
  part(e, "Exhaust", PrimitiveMesh::cylinder, chrome(sc), {0.22f, r + 0.1f, -half * 0.5f}, {0.12f, 0.45f, 0.12f}, &body,
       {100, 0, 0});
  GameObject* suit = nullptr;
  GameObject& rider = bike_rider(e, body, look, s, suit);
  return {&root, &body, &rider, suit, {&front, &rear}};
}

// The package on a bike: ridden by the player or only showing an opponent's motion.
pf::MotorbikeController& fit_controller(const BikeParts& p, int shape, bool ridden) {
  const BikeShape& s = kBikeShapes[static_cast<size_t>(std::clamp(shape, 0, kRiderCount - 1))];
  auto& m = p.root->add<pf::MotorbikeController>();
  m.ridden = ridden;
  m.lean_pivot = p.body;
  m.wheels = p.wheels;
  m.wheel_radius = s.wheel / 2;
  m.wheelbase = s.wheelbase;
  return m;
}

// [HORSES]

struct HorseShape {
  float height, length, girth, neck;
};

constexpr std::array<HorseShape, kRiderCount> kHorseShapes = {{
    {1.6f, 1.7f, 0.7f, 0.95f},   // thoroughbred
    {1.75f, 1.95f, 0.85f, 0.9f}, // draught
    {1.3f, 1.4f, 0.62f, 0.8f},   // pony
}};

// Coat, mane and the jockey's silks per look.
struct HorseLook {
  Color coat, mane, silks, cap;
};
constexpr std::array<HorseLook, 6> kHorseLooks = {{
    {Color::rgb(120, 68, 36), Color::rgb(36, 24, 18), Color::rgb(204, 38, 38), Color::rgb(250, 250, 250)},    // bay
    {Color::rgb(70, 66, 64), Color::rgb(235, 232, 225), Color::rgb(38, 96, 212), Color::rgb(250, 196, 40)},   // grey draught
    {Color::rgb(226, 206, 170), Color::rgb(250, 246, 236), Color::rgb(40, 150, 74), Color::rgb(240, 240, 240)},  // palomino
    {Color::rgb(40, 30, 26), Color::rgb(18, 14, 12), Color::rgb(240, 140, 30), Color::rgb(30, 30, 34)},       // black
    {Color::rgb(160, 90, 50), Color::rgb(230, 220, 200), Color::rgb(130, 60, 180), Color::rgb(235, 200, 30)},  // chestnut
    {Color::rgb(210, 210, 214), Color::rgb(150, 150, 156), Color::rgb(20, 160, 170), Color::rgb(220, 80, 140)},  // white
}};

struct HorseParts {
  GameObject* root;
  pf::Animator* animator;
  GameObject* coat;
};

// A leg: a hip pivot the gait swings, with upper leg, lower leg and hoof.
GameObject& horse_leg(Engine& e, const char* name, Vec3 hip, float length, const Mat& coat, GameObject& parent) {
  pf::Scene& sc = *parent.scene();
  GameObject& leg = pivot(e, name, hip, &parent);
  part(e, "Upper", PrimitiveMesh::capsule, coat, {0, -length * 0.28f, 0}, {0.2f, length * 0.3f, 0.22f}, &leg);
  part(e, "Lower", PrimitiveMesh::cylinder, coat, {0, -length * 0.72f, 0}, {0.13f, length * 0.22f, 0.13f}, &leg);
  part(e, "Hoof", PrimitiveMesh::cylinder, hoof(sc), {0, -length + 0.05f, 0.02f}, {0.17f, 0.05f, 0.19f}, &leg);
  return leg;
}

HorseParts horse_model(Engine& e, const std::string& name, int shape, int look, GameObject* parent) {
  const HorseShape& s = kHorseShapes[static_cast<size_t>(std::clamp(shape, 0, kRiderCount - 1))];
  const HorseLook& l = kHorseLooks[static_cast<size_t>(std::clamp(look, 0, static_cast<int>(kHorseLooks.size()) - 1))];
  std::string tag = std::to_string(look);
  GameObject& root = e.create_object(name, parent);
  pf::Scene& sc = *root.scene();
  Mat coat_m = mat(sc, "HorseCoat" + tag, l.coat), mane_m = mat(sc, "HorseMane" + tag, l.mane);
  Mat silks = mat(sc, "JockeySilks" + tag, l.silks), cap = mat(sc, "JockeyCap" + tag, l.cap);

  auto& anim = root.add<pf::Animator>();
  GameObject& body = pivot(e, "Body", {}, &root);
  GameObject& coat = pivot(e, "Coat", {}, &body);  // the garage's horse skins dress this group
  float half = s.length / 2;
  float leg_len = s.height - s.girth * 0.5f;
  float belly = leg_len + s.girth * 0.35f;
  part(e, "Barrel", PrimitiveMesh::capsule, coat_m, {0, belly, 0}, {s.girth, half + s.girth * 0.3f, s.girth}, &coat,
       {90, 0, 0});
  part(e, "Chest", PrimitiveMesh::sphere, coat_m, {0, belly + 0.05f, half * 0.7f}, {s.girth * 0.95f, s.girth, s.girth * 0.8f},
       &coat);
  part(e, "Rump", PrimitiveMesh::sphere, coat_m, {0, belly + 0.06f, -half * 0.7f}, {s.girth, s.girth, s.girth * 0.85f},
       &coat);
  part(e, "Neck", PrimitiveMesh::capsule, coat_m, {0, s.height + s.neck * 0.3f, half + 0.05f},
       {s.girth * 0.45f, s.neck * 0.55f, s.girth * 0.5f}, &coat, {35, 0, 0});
  part(e, "Head", PrimitiveMesh::capsule, coat_m, {0, s.height + s.neck * 0.7f, half + s.neck * 0.55f},
       {s.girth * 0.34f, 0.32f, s.girth * 0.4f}, &coat, {110, 0, 0});
  part(e, "Muzzle", PrimitiveMesh::sphere, mane_m, {0, s.height + s.neck * 0.56f, half + s.neck * 0.88f},
       {s.girth * 0.3f, s.girth * 0.26f, s.girth * 0.3f}, &body);
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Ear", PrimitiveMesh::box, coat_m, {0.08f * side, s.height + s.neck * 0.98f, half + s.neck * 0.4f},
         {0.05f, 0.16f, 0.05f}, &coat, {-10, 0, 0});
    part(e, "Eye", PrimitiveMesh::sphere, mat(sc, "HorseEye", Color::rgb(16, 12, 10)),
         {0.1f * side, s.height + s.neck * 0.78f, half + s.neck * 0.62f}, {0.06f, 0.06f, 0.06f}, &body);
  }
  part(e, "Mane", PrimitiveMesh::box, mane_m, {0, s.height + s.neck * 0.45f, half - 0.05f}, {0.07f, 0.14f, s.neck * 0.8f},
       &body, {-55, 0, 0});
  part(e, "Tail", PrimitiveMesh::capsule, mane_m, {0, belly + s.girth * 0.05f, -half - 0.32f}, {0.13f, 0.38f, 0.13f}, &body,
       {-30, 0, 0});
  // Saddle, cloth in the jockey's colours, bridle.
  part(e, "SaddleCloth", PrimitiveMesh::box, silks, {0, s.height - 0.02f, 0.02f}, {s.girth * 1.02f, 0.05f, 0.7f}, &body);
  part(e, "Saddle", PrimitiveMesh::box, leather(sc), {0, s.height + 0.03f, 0.05f}, {s.girth * 0.8f, 0.08f, 0.5f}, &body);
  part(e, "Bridle", PrimitiveMesh::box, leather(sc), {0, s.height + s.neck * 0.66f, half + s.neck * 0.6f},
       {s.girth * 0.36f, 0.04f, 0.2f}, &body, {20, 0, 0});

  // Legs: front left, front right, hind left, hind right, as the gait expects them.
  float spread = 0.18f * s.girth * 2;
  std::vector<pf::ObjRef> legs;
  legs.push_back(&horse_leg(e, "LegFL", {-spread, leg_len, half * 0.72f}, leg_len, coat_m, coat));
  legs.push_back(&horse_leg(e, "LegFR", {spread, leg_len, half * 0.72f}, leg_len, coat_m, coat));
  legs.push_back(&horse_leg(e, "LegHL", {-spread, leg_len, -half * 0.72f}, leg_len, coat_m, coat));
  legs.push_back(&horse_leg(e, "LegHR", {spread, leg_len, -half * 0.72f}, leg_len, coat_m, coat));

  // The jockey, crouched forward over the withers.
  GameObject& jockey = pivot(e, "Jockey", {0, s.height + 0.08f, 0}, &body);
  part(e, "Torso", PrimitiveMesh::capsule, silks, {0, 0.4f, 0.1f}, {0.38f, 0.28f, 0.28f}, &jockey, {35, 0, 0});
  part(e, "Head", PrimitiveMesh::sphere, skin_tone(sc), {0, 0.82f, 0.3f}, {0.24f, 0.24f, 0.24f}, &jockey);
  part(e, "Cap", PrimitiveMesh::sphere, cap, {0, 0.9f, 0.28f}, {0.3f, 0.22f, 0.32f}, &jockey);
  part(e, "CapPeak", PrimitiveMesh::box, cap, {0, 0.86f, 0.45f}, {0.2f, 0.03f, 0.12f}, &jockey);
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Leg", PrimitiveMesh::capsule, mat(sc, "JockeyBreeches", Color::rgb(240, 238, 230)), {0.26f * side, -0.05f, 0.1f},
         {0.14f, 0.25f, 0.14f}, &jockey, {-30, 0, 0});
    part(e, "Boot", PrimitiveMesh::box, glove(sc), {0.28f * side, -0.26f, 0.2f}, {0.11f, 0.14f, 0.2f}, &jockey);
    part(e, "Arm", PrimitiveMesh::capsule, silks, {0.22f * side, 0.5f, 0.4f}, {0.11f, 0.24f, 0.11f}, &jockey, {70, 0, 0});
  }

  auto& gait = root.add<HorseLegs>();
  gait.animator = &anim;
  gait.legs = legs;
  gait.body = &body;
  return {&root, &anim, &coat};
}

// An opponent's root: tagged "Enemy", a trigger capsule on a kinematic body, so waypoints,
// speed limits and the finish line hear of it without it shoving anyone.
GameObject& opponent_root(Engine& e, const std::string& name, GameObject* parent, float height) {
  GameObject& o = e.create_object(name, parent);
  o.set_tag("Enemy");
  auto& cap = o.add<pf::CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = height;
  cap.center = {0, height / 2, 0};
  cap.is_trigger = true;
  o.add<pf::Rigidbody>().is_kinematic = true;
  return o;
}

}  // namespace

// [BUILDERS]

PlayerBike build_player_bike(pf::SceneBuilder& b, int index, pf::GameObject* parent) {
  Engine& e = b.engine();
  int i = std::clamp(index, 0, kRiderCount - 1);
  BikeParts p = bike_model(e, "PlayerBike" + std::to_string(i), i, i, parent);
  auto& mover = p.root->add<pf::CharacterController>();
  mover.radius = 0.45f;
  mover.height = 1.4f;
  mover.center = {0, 1.05f, 0};
  fit_controller(p, i, true).set_enabled(false);  // the roster enables the chosen bike's
  return {p.root, p.rider, p.suit};
}

pf::GameObject& build_horse_model(pf::SceneBuilder& b, const std::string& name, int look, pf::GameObject* parent) {
  return *horse_model(b.engine(), name, look % kRiderCount, look, parent).root;
}

HorsePlayer build_horse_player(pf::SceneBuilder& b, pf::GameObject* parent) {
  Engine& e = b.engine();
  HorsePlayer out;
  GameObject& p = e.create_object("HorsePlayer", parent);
  out.player = &p;
  auto& mover = p.add<pf::CharacterController>();
  mover.radius = 0.6f;
  mover.height = 2.2f;
  mover.center = {0, 1.1f, 0};
  // High enough to clear the tallest hurdle rail (1.4) at a gallop.
  p.add<pf::CharacterMotor>().jump_speed = 8.5f;
  auto& status = p.add<pf::CharacterStatus>();
  auto& anim = p.add<pf::RiderAnimation>();
  for (int i = 0; i < kRiderCount; ++i) {
    HorseParts h = horse_model(e, "Horse" + std::to_string(i), i, i, &p);
    h.root->set_active(i == 0);
    out.models[static_cast<size_t>(i)] = h.root;
    out.anims[static_cast<size_t>(i)] = h.animator;
    out.coats[static_cast<size_t>(i)] = h.coat;
  }
  status.main_model = out.models[0];
  anim.animator = out.anims[0];

  GameObject& hoofs = e.create_object("HorseSoundWalk", &p);
  auto& gallop = hoofs.add<pf::AudioSource>();
  gallop.clip = "gallop";
  gallop.loop = true;
  gallop.play_on_awake = true;
  hoofs.set_active(false);
  out.hoof_sound = &hoofs;

  GameObject& dust = pivot(e, "SprintParticles", {0, 0.2f, -0.9f}, &p);
  dust.transform().set_local_euler_angles({-70, 0, 0});
  looks::emit(dust, "SprintDust");
  dust.set_active(false);
  out.sprint_particles = &dust;

  auto& horse = p.add<HorseControll>();
  horse.Horse = out.models[0];
  horse.Anim = out.anims[0];
  horse.HorseSoundWalk = &hoofs;
  horse.particle = &dust;
  horse.set_enabled(false);  // the level manager enables it at the start signal
  p.add<SwipeManager>();
  p.add<PlayerInputControllerC>().mainModel = out.models[0];
  return out;
}

pf::GameObject& build_opponent_bike(pf::SceneBuilder& b, const std::string& name, int look,
                                    pf::GameObject* first_waypoint, pf::GameObject* parent) {
  Engine& e = b.engine();
  GameObject& root = opponent_root(e, name, parent, 1.8f);
  int shape = look % kRiderCount;
  BikeParts p = bike_model(e, "Bike", shape, kRiderCount + std::clamp(look, 0, 5), &root);
  fit_controller(p, shape, false);
  auto& rider_anim = p.rider->add<pf::Animator>();
  auto& ai = root.add<BikeAi>();
  ai.Bike = p.root;
  ai.Anim = &rider_anim;
  ai.Target = first_waypoint;
  ai.set_enabled(false);  // the level manager enables it at the start signal
  return root;
}

pf::GameObject& build_opponent_horse(pf::SceneBuilder& b, const std::string& name, int look,
                                     pf::GameObject* first_waypoint, pf::GameObject* parent) {
  Engine& e = b.engine();
  GameObject& root = opponent_root(e, name, parent, 2.2f);
  int l = std::clamp(look, 0, 5);
  HorseParts h = horse_model(e, "Horse", l % kRiderCount, (l + kRiderCount) % 6, &root);
  // The finish jump and the run cycle read one animator, on the root where `groundcheck` and
  // `patrolling` find it.
  auto& anim = root.add<pf::Animator>();
  h.root->get<HorseLegs>()->animator = &anim;
  root.add<groundcheck>();
  auto& ai = root.add<patrolling>();
  ai.Anim = &anim;
  ai.Target = first_waypoint;
  ai.Speed = 16;
  ai.set_enabled(false);
  return root;
}

// [TEMPLATES]

namespace {

GameObject& template_bike(Engine& e, GameObject* parent, int i) {
  BikeParts p = bike_model(e, "PlayerBike" + std::to_string(i), i, i, parent);
  fit_controller(p, i, false);
  return *p.root;
}

GameObject& template_horse(Engine& e, GameObject* parent, int i) {
  return *horse_model(e, "HorseModel" + std::to_string(i), i, i, parent).root;
}

GameObject& template_opponent_bike(Engine& e, GameObject* parent) {
  GameObject& root = opponent_root(e, "OpponentBike", parent, 1.8f);
  BikeParts p = bike_model(e, "Bike", 0, kRiderCount, &root);
  fit_controller(p, 0, false);
  auto& ai = root.add<BikeAi>();
  ai.Bike = p.root;
  ai.set_enabled(false);
  return root;
}

GameObject& template_opponent_horse(Engine& e, GameObject* parent) {
  GameObject& root = opponent_root(e, "OpponentHorse", parent, 2.2f);
  HorseParts h = horse_model(e, "Horse", 0, 3, &root);
  auto& anim = root.add<pf::Animator>();
  h.root->get<HorseLegs>()->animator = &anim;
  root.add<groundcheck>();
  auto& ai = root.add<patrolling>();
  ai.Anim = &anim;
  ai.set_enabled(false);
  return root;
}

}  // namespace

PF_TEMPLATE("PlayerBike0", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 0); });
PF_TEMPLATE("PlayerBike1", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 1); });
PF_TEMPLATE("PlayerBike2", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 2); });
PF_TEMPLATE("HorseModel0", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 0); });
PF_TEMPLATE("HorseModel1", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 1); });
PF_TEMPLATE("HorseModel2", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 2); });
PF_TEMPLATE("OpponentBike", template_opponent_bike);
PF_TEMPLATE("OpponentHorse", template_opponent_horse);

}  // namespace riders
