// The pickup and hazard templates placed along the race tracks. One look for all: bright,
// chunky shapes that read at speed — a gold coin that spins, a chequered close-call arch in
// amber, a green stamina flask and a blue booster bolt that bob, and a grey boulder that bursts
// into stone chips.
#include "scenes/race/pickups.h"

#include <memory>
#include <string>

#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "riders/motion_scripts.h"
#include "riders/pickups.h"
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

GameObject& part(Engine& e, const char* name, PrimitiveMesh kind, const std::shared_ptr<pf::Material>& mat, Vec3 pos,
                 Vec3 scale, GameObject* parent, Vec3 euler = {}) {
  GameObject& o = e.create_object(name, parent);
  o.transform().set_local_position(pos);
  o.transform().set_local_scale(scale);
  o.transform().set_local_euler_angles(euler);
  auto& r = o.add<pf::MeshRenderer>();
  r.primitive = kind;
  r.material = mat;
  return o;
}

// A pickup that floats: its body bobs gently on a child, so the root keeps its place.
GameObject& bobbing(Engine& e, GameObject& root) {
  GameObject& body = e.create_object("Body", &root);
  auto& bob = body.add<UpDownObjectC>();
  bob.moveY = 0.35f;
  bob.duration = 0.9f;
  return body;
}

GameObject& coin(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::Coin, parent);
  auto gold = kit::material(*root.scene(), "PickupCoinGold", Color::rgb(255, 196, 40));
  auto rim = kit::material(*root.scene(), "PickupCoinRim", Color::rgb(214, 140, 20));
  auto star = kit::material(*root.scene(), "PickupCoinStar", Color::rgb(255, 240, 170));
  root.add<CoinCollect>();
  auto& trigger = root.add<pf::SphereCollider>();
  trigger.is_trigger = true;
  trigger.radius = 0.9f;
  GameObject& spin = e.create_object("Spin", &root);
  spin.add<Rotate>();
  part(e, "Face", PrimitiveMesh::cylinder, gold, {}, {1.2f, 0.08f, 1.2f}, &spin, {90, 0, 0});
  part(e, "Rim", PrimitiveMesh::cylinder, rim, {}, {1.32f, 0.06f, 1.32f}, &spin, {90, 0, 0});
  part(e, "Star", PrimitiveMesh::box, star, {0, 0, 0}, {0.18f, 0.66f, 0.2f}, &spin);
  part(e, "StarBar", PrimitiveMesh::box, star, {0, 0, 0}, {0.66f, 0.18f, 0.2f}, &spin);
  return root;
}

// An arch across the lane the rider squeezes through: trigger inside, posts either side.
GameObject& close_call_gate(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::CloseCallGate, parent);
  auto amber = kit::material(*root.scene(), "PickupGateAmber", Color::rgb(255, 160, 30));
  auto dark = kit::material(*root.scene(), "PickupGateDark", Color::rgb(30, 34, 48));
  auto light = kit::material(*root.scene(), "PickupGateLight", Color::rgb(255, 250, 230));
  root.add<ClosecallBike>();
  auto& box = root.add<pf::BoxCollider>();
  box.is_trigger = true;
  box.size = {3.2f, 3, 1.2f};
  box.center = {0, 1.5f, 0};
  for (float x : {-1.9f, 1.9f}) {
    part(e, "Post", PrimitiveMesh::box, dark, {x, 1.4f, 0}, {0.35f, 2.8f, 0.35f}, &root);
    part(e, "Stripe", PrimitiveMesh::box, amber, {x, 1.9f, 0}, {0.38f, 0.35f, 0.38f}, &root);
    part(e, "Stripe", PrimitiveMesh::box, amber, {x, 0.9f, 0}, {0.38f, 0.35f, 0.38f}, &root);
    part(e, "Lamp", PrimitiveMesh::sphere, light, {x, 3.35f, 0}, {0.36f, 0.36f, 0.36f}, &root);
  }
  part(e, "Beam", PrimitiveMesh::box, amber, {0, 2.95f, 0}, {4.1f, 0.4f, 0.3f}, &root);
  for (int i = 0; i < 5; ++i)
    part(e, "Check", PrimitiveMesh::box, dark, {-1.6f + 0.8f * static_cast<float>(i), 2.95f, 0}, {0.4f, 0.42f, 0.4f},
         &root);
  return root;
}

// Touched by the horse's mover, so its collider is solid; it goes on the first touch.
GameObject& stamina(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::Stamina, parent);
  auto glass = kit::material(*root.scene(), "PickupStaminaGlass", Color{0.45f, 0.95f, 0.55f, 0.75f});
  auto brew = kit::material(*root.scene(), "PickupStaminaBrew", Color::rgb(40, 200, 90));
  auto cork = kit::material(*root.scene(), "PickupStaminaCork", Color::rgb(160, 110, 60));
  root.set_tag("Stamina");
  auto& c = root.add<pf::SphereCollider>();
  c.radius = 0.6f;
  c.center = {0, 1, 0};
  GameObject& body = bobbing(e, root);
  part(e, "Flask", PrimitiveMesh::sphere, glass, {0, 1, 0}, {0.7f, 0.7f, 0.7f}, &body);
  part(e, "Brew", PrimitiveMesh::sphere, brew, {0, 0.95f, 0}, {0.5f, 0.45f, 0.5f}, &body);
  part(e, "Neck", PrimitiveMesh::cylinder, glass, {0, 1.45f, 0}, {0.22f, 0.15f, 0.22f}, &body);
  part(e, "Cork", PrimitiveMesh::cylinder, cork, {0, 1.62f, 0}, {0.2f, 0.06f, 0.2f}, &body);
  return root;
}

GameObject& booster(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::Booster, parent);
  auto blue = kit::material(*root.scene(), "PickupBoosterBlue", Color::rgb(40, 150, 255));
  auto white = kit::material(*root.scene(), "PickupBoosterWhite", Color::rgb(235, 248, 255));
  auto halo = kit::material(*root.scene(), "PickupBoosterHalo", Color{0.4f, 0.75f, 1.0f, 0.35f});
  root.add<booster_active>();
  auto& box = root.add<pf::BoxCollider>();
  box.is_trigger = true;
  box.size = {1.6f, 2, 1.6f};
  box.center = {0, 1, 0};
  GameObject& body = bobbing(e, root);
  GameObject& spin = e.create_object("Spin", &body);
  spin.add<Rotate>();
  part(e, "Halo", PrimitiveMesh::sphere, halo, {0, 1.1f, 0}, {1.3f, 1.3f, 1.3f}, &spin);
  // A lightning bolt of three slanted bars.
  part(e, "BoltTop", PrimitiveMesh::box, blue, {0.08f, 1.45f, 0}, {0.22f, 0.55f, 0.22f}, &spin, {0, 0, -25});
  part(e, "BoltMid", PrimitiveMesh::box, white, {0, 1.12f, 0}, {0.5f, 0.16f, 0.24f}, &spin);
  part(e, "BoltLow", PrimitiveMesh::box, blue, {-0.08f, 0.8f, 0}, {0.22f, 0.55f, 0.22f}, &spin, {0, 0, -25});
  return root;
}

// The tagged root is the reach the rider can smash from; the boulder itself is solid.
GameObject& rock(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::Rock, parent);
  auto stone = kit::material(*root.scene(), "PickupRockStone", Color::rgb(128, 122, 116));
  auto dark = kit::material(*root.scene(), "PickupRockDark", Color::rgb(92, 86, 82));
  auto moss = kit::material(*root.scene(), "PickupRockMoss", Color::rgb(96, 130, 70));
  root.set_tag("Rock");
  auto& reach = root.add<pf::SphereCollider>();
  reach.is_trigger = true;
  reach.radius = 3;
  reach.center = {0, 1, 0};
  GameObject& boulder = e.create_object("Boulder", &root);
  auto& solid = boulder.add<pf::SphereCollider>();
  solid.radius = 1.1f;
  solid.center = {0, 1, 0};
  part(e, "Stone", PrimitiveMesh::sphere, stone, {0, 1, 0}, {2.2f, 1.9f, 2.0f}, &boulder);
  part(e, "Knob", PrimitiveMesh::sphere, dark, {0.6f, 1.5f, 0.3f}, {1.1f, 0.9f, 1.0f}, &boulder);
  part(e, "Chunk", PrimitiveMesh::sphere, dark, {-0.7f, 0.6f, -0.2f}, {1.0f, 0.8f, 1.1f}, &boulder);
  part(e, "Moss", PrimitiveMesh::sphere, moss, {-0.2f, 1.9f, -0.1f}, {1.2f, 0.35f, 1.1f}, &boulder);
  return root;
}

GameObject& rock_burst(Engine& e, GameObject* parent) {
  GameObject& root = e.create_object(pickups::RockBurst, parent);
  auto& chips = root.add<pf::ParticleEmitter>();
  chips.rate = 90;
  chips.lifetime = 0.9f;
  chips.speed = 5;
  chips.spread = 1;
  chips.size = 0.28f;
  chips.color = Color::rgb(140, 132, 124);
  chips.gravity = {0, -9, 0};
  GameObject& dust = e.create_object("Dust", &root);
  auto& puff = dust.add<pf::ParticleEmitter>();
  puff.rate = 30;
  puff.lifetime = 1.4f;
  puff.speed = 1.2f;
  puff.spread = 1;
  puff.size = 0.9f;
  puff.color = Color{0.85f, 0.8f, 0.72f, 0.5f};
  puff.gravity = {0, 0.3f, 0};
  root.add<DestroyObjectC>().duration = 1.2f;  // leaves nothing behind
  return root;
}

}  // namespace

PF_TEMPLATE(pickups::Coin, coin);
PF_TEMPLATE(pickups::CloseCallGate, close_call_gate);
PF_TEMPLATE(pickups::Stamina, stamina);
PF_TEMPLATE(pickups::Booster, booster);
PF_TEMPLATE(pickups::Rock, rock);
PF_TEMPLATE(pickups::RockBurst, rock_burst);
