// The riders of the race in the look of the showroom: glossy single-colour paint, dark rubber,
// brushed steel, warm lamps; riders in one-piece suits with matching helmets, jockeys in silks.
// The shapes are scenes/rider_models.*, the ones the ghosts and the garage show; this file gives
// them each rider's colours and the race's packages (controllers, colliders, gait, smoke). The
// controls canvases are in controls.cpp.
//
// Sections (search for the name in brackets):
//   [MATERIALS]  each rider's colours
//   [BIKES]      a bike with its rider and shadow, and its controller
//   [HORSES]     a horse with its jockey, shadow and gait; an opponent's root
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
#include "scenes/rider_models.h"
#include "scenes/scene_kit.h"

namespace riders {

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::Vec3;
using Mat = std::shared_ptr<pf::Material>;

// [MATERIALS]

Mat mat(pf::Scene& sc, const std::string& name, Color c) { return kit::material(sc, name, c); }

// A rider's colours: paint of the machine (or the saddle cloth), suit and helmet.
struct Livery {
  // Paint goes on the frame, tank, tail and fairing or fender; suit covers the torso, limbs and
  // the stripe on the helmet; trim is the helmet itself. Only the bikes read this table, as the
  // horses and jockeys take their colours from kHorseLooks.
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

// An index outside the table is pulled to the nearest end instead of reading past it: -1 gives the
// red livery at 0, and 12 gives graphite at 8.
const Livery& livery(int i) { return kLiveries[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(kLiveries.size()) - 1))]; }

// The index is part of the material name, so two liveries in one scene ask for two different
// materials. The name keeps the index as given while the colour comes from the clamped one.
Mat paint_of(pf::Scene& sc, int i) { return mat(sc, "RiderPaint" + std::to_string(i), livery(i).paint); }
Mat suit_of(pf::Scene& sc, int i) { return mat(sc, "RiderSuit" + std::to_string(i), livery(i).suit); }
Mat trim_of(pf::Scene& sc, int i) { return mat(sc, "RiderTrim" + std::to_string(i), livery(i).trim); }

// An empty object that other parts hang from, placed in its parent's space. The parts carry their
// own scale, so a pivot is left unscaled and can be turned without distorting what is under it.
GameObject& pivot(Engine& e, const char* name, Vec3 pos, GameObject* parent) {
  GameObject& o = e.create_object(name, parent);
  o.transform().set_local_position(pos);
  return o;
}

// [BIKES]

struct BikeParts {
  GameObject* root;
  GameObject* body;
  GameObject* rider;
  GameObject* suit;
  // The front wheel comes first, then the rear; fit_controller hands the list to the controller in
  // this order.
  std::vector<pf::ObjRef> wheels;
};

BikeParts bike_model(Engine& e, const std::string& name, int shape, int look, GameObject* parent) {
  GameObject& root = e.create_object(name, parent);
  pf::Scene& sc = *root.scene();
  GameObject& body = pivot(e, "Body", {}, &root);  // child 0: leans
  auto rider_look = rider_models::rider_paint(sc, suit_of(sc, look), trim_of(sc, look));
  // The body's children 0 and 1 are the wheels, child 2 the exhaust smoke a race end stops.
  rider_models::Bike m = rider_models::bike(e, body, shape, rider_models::bike_paint(sc, paint_of(sc, look)), &rider_look,
                                            true);
  looks::emit(*m.smoke, "ExhaustSmoke");
  rider_models::bike_shadow(e, root, shape);
  return {&root, &body, m.rider, m.suit, {m.front, m.rear}};
}

// The package on a bike: ridden by the player or only showing an opponent's motion.
pf::MotorbikeController& fit_controller(const BikeParts& p, int shape, bool ridden) {
  const rider_models::BikeShape& s = rider_models::bike_shape(shape);
  auto& m = p.root->add<pf::MotorbikeController>();
  m.ridden = ridden;
  m.lean_pivot = p.body;
  m.wheels = p.wheels;
  m.wheel_radius = s.wheel / 2;
  m.wheelbase = s.wheelbase;
  return m;
}

// [HORSES]

// Coat, mane and the jockey's silks per look.
struct HorseLook {
  // Silks colour the jockey's torso and arms and also the saddle cloth.
  Color coat, mane, silks, cap;
};
// The first three rows belong to the player's horses and line up with kHorseShapes. The opponents
// go through all six, starting at the fourth.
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
  // The legs are part of this group too, so a skin that dresses it reaches them as well as the
  // trunk, neck and head.
  GameObject* coat;
};

HorseParts horse_model(Engine& e, const std::string& name, int shape, int look, GameObject* parent) {
  const HorseLook& l = kHorseLooks[static_cast<size_t>(std::clamp(look, 0, static_cast<int>(kHorseLooks.size()) - 1))];
  std::string tag = std::to_string(look);
  GameObject& root = e.create_object(name, parent);
  pf::Scene& sc = *root.scene();
  Mat silks = mat(sc, "JockeySilks" + tag, l.silks);
  auto& anim = root.add<pf::Animator>();
  rider_models::Horse h = rider_models::horse(
      e, root, shape,
      rider_models::horse_paint(sc, mat(sc, "HorseCoat" + tag, l.coat), mat(sc, "HorseMane" + tag, l.mane), silks),
      rider_models::jockey_paint(sc, silks, mat(sc, "JockeyCap" + tag, l.cap)));
  rider_models::horse_shadow(e, root, shape);

  auto& gait = root.add<HorseLegs>();
  gait.animator = &anim;
  gait.legs.assign(h.legs.begin(), h.legs.end());
  gait.knees.assign(h.knees.begin(), h.knees.end());
  gait.body = h.body;
  return {&root, &anim, h.coat};
}

// An opponent's root: tagged "Enemy", a trigger capsule on a kinematic body, so waypoints,
// speed limits and the finish line hear of it without it shoving anyone.
GameObject& opponent_root(Engine& e, const std::string& name, GameObject* parent, float height) {
  GameObject& o = e.create_object(name, parent);
  o.set_tag("Enemy");
  auto& cap = o.add<pf::CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = height;
  // Half the height puts the lower end of the capsule on the ground: a bike's 1.8 is centred at
  // 0.9, a horse's 2.2 at 1.1.
  cap.center = {0, height / 2, 0};
  cap.is_trigger = true;
  o.add<pf::Rigidbody>().is_kinematic = true;
  return o;
}

}  // namespace

// [BUILDERS]

PlayerBike build_player_bike(pf::SceneBuilder& b, int index, pf::GameObject* parent) {
  Engine& e = b.engine();
  // Clamped before it is used in the name, so an index of 7 builds the cruiser and calls it
  // PlayerBike2, never a name without a matching shape.
  int i = std::clamp(index, 0, kRiderCount - 1);
  BikeParts p = bike_model(e, "PlayerBike" + std::to_string(i), i, i, parent);
  auto& mover = p.root->add<pf::CharacterController>();
  mover.radius = 0.45f;
  mover.height = 1.4f;
  mover.center = {0, 1.05f, 0};
  fit_controller(p, i, true).set_enabled(false);  // the roster enables the chosen bike's
  return {p.root, p.rider, p.suit};
}

// Shapes repeat every three looks while the coat follows look itself: look 4 is the draught shape
// with the chestnut coat. A negative look leaves a negative remainder, which horse_model clamps to
// 0.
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

// The root carries the tag, the trigger and the behaviour, while the visible bike is a child with
// its own controller that is not ridden. BikeAi is given both the bike and the rider's animator.
pf::GameObject& build_opponent_bike(pf::SceneBuilder& b, const std::string& name, int look,
                                    pf::GameObject* first_waypoint, pf::GameObject* parent) {
  Engine& e = b.engine();
  GameObject& root = opponent_root(e, name, parent, 1.8f);
  int shape = look % kRiderCount;
  // The rivals' liveries start right after the players', so kRiderCount is also the offset into
  // the table. Look 4 gives shape 1 and livery 7, a pink trail bike. A look above 5 keeps the last
  // livery, while its shape still cycles.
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
  // Moving the look on by three gives the first three opponents the coats the player's horses do
  // not wear: 0, 1 and 2 become black, chestnut and white. Looks 3 to 5 wrap round to the player's
  // own coats.
  HorseParts h = horse_model(e, "Horse", l % kRiderCount, (l + kRiderCount) % 6, &root);
  // The finish jump and the run cycle read one animator, on the root where `groundcheck` and
  // `patrolling` find it.
  auto& anim = root.add<pf::Animator>();
  // horse_model wired the gait to the model's own animator. Without this line the legs would
  // follow that one and not the animator the behaviour is given.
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

// The same look and name as the player's bike, but with no character mover, and with a controller
// that is not ridden and is left enabled.
GameObject& template_bike(Engine& e, GameObject* parent, int i) {
  BikeParts p = bike_model(e, "PlayerBike" + std::to_string(i), i, i, parent);
  fit_controller(p, i, false);
  return *p.root;
}

GameObject& template_horse(Engine& e, GameObject* parent, int i) {
  return *horse_model(e, "HorseModel" + std::to_string(i), i, i, parent).root;
}

// Shape 0 with the first rival livery, the same orange sport bike that build_opponent_bike makes
// for look 0. No waypoint or rider animator is set here, and the behaviour starts disabled.
GameObject& template_opponent_bike(Engine& e, GameObject* parent) {
  GameObject& root = opponent_root(e, "OpponentBike", parent, 1.8f);
  BikeParts p = bike_model(e, "Bike", 0, kRiderCount, &root);
  fit_controller(p, 0, false);
  auto& ai = root.add<BikeAi>();
  ai.Bike = p.root;
  ai.set_enabled(false);
  return root;
}

// Look 3 on shape 0 is the black thoroughbred, the same horse build_opponent_horse makes for look
// 0. Target and Speed are not set here, so Speed keeps the component's own default.
GameObject& template_opponent_horse(Engine& e, GameObject* parent) {
  GameObject& root = opponent_root(e, "OpponentHorse", parent, 2.2f);
  HorseParts h = horse_model(e, "Horse", 0, 3, &root);
  auto& anim = root.add<pf::Animator>();
  // The same rewiring as in build_opponent_horse, so that legs and behaviour share the root's
  // animator.
  h.root->get<HorseLegs>()->animator = &anim;
  root.add<groundcheck>();
  auto& ai = root.add<patrolling>();
  ai.Anim = &anim;
  ai.set_enabled(false);
  return root;
}

}  // namespace

// A template receives only the engine and a parent, so each numbered rider needs its own small
// function that fixes the index. The two opponent builders already have that signature and are
// registered directly.
PF_TEMPLATE("PlayerBike0", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 0); });
PF_TEMPLATE("PlayerBike1", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 1); });
PF_TEMPLATE("PlayerBike2", [](Engine& e, GameObject* p) -> GameObject& { return template_bike(e, p, 2); });
PF_TEMPLATE("HorseModel0", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 0); });
PF_TEMPLATE("HorseModel1", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 1); });
PF_TEMPLATE("HorseModel2", [](Engine& e, GameObject* p) -> GameObject& { return template_horse(e, p, 2); });
PF_TEMPLATE("OpponentBike", template_opponent_bike);
PF_TEMPLATE("OpponentHorse", template_opponent_horse);

}  // namespace riders
