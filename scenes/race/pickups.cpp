// The pickup and hazard templates placed along the race tracks. One look for all: bright,
// chunky shapes that read at speed — a gold coin that spins, a chequered close-call arch in
// amber, a green stamina flask and a blue booster bolt that bob, and a grey boulder that bursts
// into stone chips.
#include "scenes/race/pickups.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "riders/motion_scripts.h"
#include "riders/pickups.h"
#include "scenes/looks.h"
#include "scenes/scene_kit.h"

namespace pickups {

void wire_booster(pf::GameObject& booster, pf::GameObject* booster_button, pf::GameObject* sound) {
  auto* b = booster.get<booster_active>();
  if (!b) return;
  b->booster_btn = booster_button;
  b->Pick_Booster_Sound = sound ? sound->get<pf::AudioSource>() : nullptr;
}

}  // namespace pickups

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::Vec3;

// ---- the pickups, as data ----
//
// Every pickup is built the same way: a root named for its template with its tag, behaviour
// and collider; under it a chain of holders (a bobbing body, a spinning turntable, a solid
// boulder); and on the last holder its visible parts in three paints of its own.

enum class Reach { sphere, box };

struct ColliderSpec {
  Reach kind = Reach::sphere;
  bool trigger = true;
  float radius = 0.5f;     // a sphere's
  Vec3 size = Vec3::one();  // a box's
  Vec3 center{};
};

struct PartSpec {
  const char* name;
  PrimitiveMesh kind;
  int paint;  // 0..2 into the pickup's paints
  Vec3 pos, scale, euler{};
};

struct PickupSpec {
  const char* name;
  const char* tag;  // null: untagged
  std::array<std::pair<const char*, Color>, 3> paints;
  void (*behaviour)(GameObject&);  // null: none
  ColliderSpec reach;
  bool bobs = false;   // a "Body" child that bobs gently, so the root keeps its place
  bool spins = false;  // a "Spin" child that turns
  bool solid = false;  // a "Boulder" child with a solid sphere of radius 1.1 at (0, 1, 0)
  std::vector<PartSpec> parts;
};

template <class B>
void add(GameObject& o) {
  o.add<B>();
}

// A close-call arch's two sides are alike.
std::vector<PartSpec> gate_parts() {
  std::vector<PartSpec> parts;
  for (float x : {-1.9f, 1.9f}) {
    parts.push_back({"Post", PrimitiveMesh::box, 1, {x, 1.4f, 0}, {0.35f, 2.8f, 0.35f}});
    parts.push_back({"Stripe", PrimitiveMesh::box, 0, {x, 1.9f, 0}, {0.38f, 0.35f, 0.38f}});
    parts.push_back({"Stripe", PrimitiveMesh::box, 0, {x, 0.9f, 0}, {0.38f, 0.35f, 0.38f}});
    parts.push_back({"Lamp", PrimitiveMesh::sphere, 2, {x, 3.35f, 0}, {0.36f, 0.36f, 0.36f}});
  }
  parts.push_back({"Beam", PrimitiveMesh::box, 0, {0, 2.95f, 0}, {4.1f, 0.4f, 0.3f}});
  for (int i = 0; i < 5; ++i)
    parts.push_back({"Check", PrimitiveMesh::box, 1, {-1.6f + 0.8f * static_cast<float>(i), 2.95f, 0}, {0.4f, 0.42f, 0.4f}});
  return parts;
}

const std::vector<PickupSpec>& specs() {
  static const std::vector<PickupSpec> table = {
      // A gold coin that spins.
      {.name = pickups::Coin,
       .tag = nullptr,
       .paints = {{{"PickupCoinGold", Color::rgb(255, 196, 40)},
                   {"PickupCoinRim", Color::rgb(214, 140, 20)},
                   {"PickupCoinStar", Color::rgb(255, 240, 170)}}},
       .behaviour = add<CoinCollect>,
       .reach = {.radius = 0.9f},
       .spins = true,
       .parts = {{"Face", PrimitiveMesh::cylinder, 0, {}, {1.2f, 0.08f, 1.2f}, {90, 0, 0}},
                 {"Rim", PrimitiveMesh::cylinder, 1, {}, {1.32f, 0.06f, 1.32f}, {90, 0, 0}},
                 {"Star", PrimitiveMesh::box, 2, {0, 0, 0}, {0.18f, 0.66f, 0.2f}},
                 {"StarBar", PrimitiveMesh::box, 2, {0, 0, 0}, {0.66f, 0.18f, 0.2f}}}},
      // An arch across the lane the rider squeezes through: trigger inside, posts either side.
      {.name = pickups::CloseCallGate,
       .tag = nullptr,
       .paints = {{{"PickupGateAmber", Color::rgb(255, 160, 30)},
                   {"PickupGateDark", Color::rgb(30, 34, 48)},
                   {"PickupGateLight", Color::rgb(255, 250, 230)}}},
       .behaviour = add<ClosecallBike>,
       .reach = {.kind = Reach::box, .size = {3.2f, 3, 1.2f}, .center = {0, 1.5f, 0}},
       .parts = gate_parts()},
      // Touched by the horse's mover, so its collider is solid; it goes on the first touch.
      {.name = pickups::Stamina,
       .tag = "Stamina",
       .paints = {{{"PickupStaminaGlass", Color{0.45f, 0.95f, 0.55f, 0.75f}},
                   {"PickupStaminaBrew", Color::rgb(40, 200, 90)},
                   {"PickupStaminaCork", Color::rgb(160, 110, 60)}}},
       .behaviour = nullptr,
       .reach = {.trigger = false, .radius = 0.6f, .center = {0, 1, 0}},
       .bobs = true,
       .parts = {{"Flask", PrimitiveMesh::sphere, 0, {0, 1, 0}, {0.7f, 0.7f, 0.7f}},
                 {"Brew", PrimitiveMesh::sphere, 1, {0, 0.95f, 0}, {0.5f, 0.45f, 0.5f}},
                 {"Neck", PrimitiveMesh::cylinder, 0, {0, 1.45f, 0}, {0.22f, 0.15f, 0.22f}},
                 {"Cork", PrimitiveMesh::cylinder, 2, {0, 1.62f, 0}, {0.2f, 0.06f, 0.2f}}}},
      // A blue bolt in a halo, bobbing and turning.
      {.name = pickups::Booster,
       .tag = nullptr,
       .paints = {{{"PickupBoosterBlue", Color::rgb(40, 150, 255)},
                   {"PickupBoosterWhite", Color::rgb(235, 248, 255)},
                   {"PickupBoosterHalo", Color{0.4f, 0.75f, 1.0f, 0.35f}}}},
       .behaviour = add<booster_active>,
       .reach = {.kind = Reach::box, .size = {1.6f, 2, 1.6f}, .center = {0, 1, 0}},
       .bobs = true,
       .spins = true,
       .parts = {{"Halo", PrimitiveMesh::sphere, 2, {0, 1.1f, 0}, {1.3f, 1.3f, 1.3f}},
                 // A lightning bolt of three slanted bars.
                 {"BoltTop", PrimitiveMesh::box, 0, {0.08f, 1.45f, 0}, {0.22f, 0.55f, 0.22f}, {0, 0, -25}},
                 {"BoltMid", PrimitiveMesh::box, 1, {0, 1.12f, 0}, {0.5f, 0.16f, 0.24f}},
                 {"BoltLow", PrimitiveMesh::box, 0, {-0.08f, 0.8f, 0}, {0.22f, 0.55f, 0.22f}, {0, 0, -25}}}},
      // The tagged root is the reach the rider can smash from; the boulder itself is solid.
      {.name = pickups::Rock,
       .tag = "Rock",
       .paints = {{{"PickupRockStone", Color::rgb(128, 122, 116)},
                   {"PickupRockDark", Color::rgb(92, 86, 82)},
                   {"PickupRockMoss", Color::rgb(96, 130, 70)}}},
       .behaviour = nullptr,
       .reach = {.radius = 3, .center = {0, 1, 0}},
       .solid = true,
       .parts = {{"Stone", PrimitiveMesh::sphere, 0, {0, 1, 0}, {2.2f, 1.9f, 2.0f}},
                 {"Knob", PrimitiveMesh::sphere, 1, {0.6f, 1.5f, 0.3f}, {1.1f, 0.9f, 1.0f}},
                 {"Chunk", PrimitiveMesh::sphere, 1, {-0.7f, 0.6f, -0.2f}, {1.0f, 0.8f, 1.1f}},
                 {"Moss", PrimitiveMesh::sphere, 2, {-0.2f, 1.9f, -0.1f}, {1.2f, 0.35f, 1.1f}}}},
  };
  return table;
}

void add_collider(GameObject& o, const ColliderSpec& c) {
  if (c.kind == Reach::box) {
    auto& box = o.add<pf::BoxCollider>();
    box.is_trigger = c.trigger;
    box.size = c.size;
    box.center = c.center;
  } else {
    auto& sphere = o.add<pf::SphereCollider>();
    sphere.is_trigger = c.trigger;
    sphere.radius = c.radius;
    sphere.center = c.center;
  }
}

GameObject& build(Engine& e, GameObject* parent, const PickupSpec& s) {
  GameObject& root = e.create_object(s.name, parent);
  std::shared_ptr<pf::Material> paints[3];
  for (size_t i = 0; i < 3; ++i) paints[i] = kit::material(*root.scene(), s.paints[i].first, s.paints[i].second);
  if (s.tag) root.set_tag(s.tag);
  if (s.behaviour) s.behaviour(root);
  add_collider(root, s.reach);
  GameObject* holder = &root;
  if (s.bobs) {
    holder = &e.create_object("Body", holder);
    auto& bob = holder->add<UpDownObjectC>();
    bob.moveY = 0.35f;
    bob.duration = 0.9f;
  }
  if (s.spins) {
    holder = &e.create_object("Spin", holder);
    holder->add<Rotate>();
  }
  if (s.solid) {
    holder = &e.create_object("Boulder", holder);
    add_collider(*holder, {.trigger = false, .radius = 1.1f, .center = {0, 1, 0}});
  }
  for (const PartSpec& p : s.parts) kit::part(e, p.name, p.kind, paints[p.paint], p.pos, p.scale, holder, p.euler);
  return root;
}

GameObject& rock_burst(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::RockBurst, parent);
  looks::emit(root, "RockChips");
  looks::emit(e.create_object("Dust", &root), "RockDust");
  root.add<DestroyObjectC>().duration = 1.2f;  // leaves nothing behind
  return root;
}

}  // namespace

// Every pickup of the table is the template of its name.
[[maybe_unused]] static const bool pf_pickup_templates = [] {
  for (const PickupSpec& s : specs())
    pf::SceneRegistry::instance().add_template(
        s.name, [&s](Engine& e, GameObject* parent) -> GameObject& { return build(e, parent, s); });
  return true;
}();
PF_TEMPLATE(pickups::RockBurst, rock_burst);
