// The ghost models, as named templates the ghost loads when a race starts: three bikes
// ("Motorbike22" sport, "Motorbike33" trail, "Motorbik44 Mobaile 1" cruiser) and three horses
// ("horse" thoroughbred, "horse 1" draught, "horse 2" pony), each with its rider, all drawn
// see-through in the ghost's pale blue. Forward is +z, the ground at the origin.
//
// The celebration camera cycles through anchors on the ghost: a bike's children 1, 2 and 3, a
// horse's first child's children 0, 1 and 2, so the children are made in that order. The
// skin travels with the model: `GhostTexture` / `HorseGhostTexture` sit on the ghost itself,
// since the ghost is only made at the start signal.
#include <string>

#include "platform/media/render.h"
#include "riders/skins.h"
#include "scenes/race/skin_materials.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::Vec3;

// Takes only red, green and blue from the tint; the tint's own alpha is dropped in favour of
// `alpha`. Each call makes a new material, so sharing has to come from the caller keeping the
// result, as GhostPaint does.
std::shared_ptr<pf::Material> ghost_material(const std::string& name, Color tint, float alpha) {
  auto m = std::make_shared<pf::Material>();
  m->name = name;
  m->color = {tint.r, tint.g, tint.b, alpha};
  return m;
}

// One set of materials serves all six ghosts, bikes and horses alike, so altering one of them at
// run time would show on every ghost that uses it.
struct GhostPaint {
  std::shared_ptr<pf::Material> shell = ghost_material("GhostShell", Color::rgb(170, 220, 255), 0.42f);
  std::shared_ptr<pf::Material> dark = ghost_material("GhostDark", Color::rgb(60, 90, 130), 0.5f);
  std::shared_ptr<pf::Material> glow = ghost_material("GhostGlow", Color::rgb(240, 250, 255), 0.7f);
  std::shared_ptr<pf::Material> skin = ghost_material("GhostSkinTone", Color::rgb(230, 215, 205), 0.45f);
};

// The set is built on the first call and kept until the program ends. The const covers the
// pointers, not the materials they point to.
const GhostPaint& paint() {
  static const GhostPaint p;
  return p;
}

using kit::part;

// A camera anchor looking at `target` (model space) from `pos`.
void anchor(Engine& e, const char* name, Vec3 pos, Vec3 target, GameObject* parent) {
  GameObject& a = e.create_object(name, parent);
  a.transform().set_local_position(pos);
  // The target is given in the parent's space, so it goes through the parent's transform before
  // look_at. The position must be set first, because the direction is taken from where the anchor
  // stands.
  a.transform().look_at(parent->transform().transform_point(target));
}

// ---- bikes ----

struct BikeShape {
  float wheelbase;   // between the axles
  // Half of this is both the wheel's radius and the axle's height, which rests the tyre on the
  // ground: 0.66 gives an axle at 0.33.
  float wheel;       // wheel diameter
  float seat_height;
  float bar_height;
  // Also scales the fairing's height and length; at 0 a front fender is built instead.
  float fairing;     // 0: naked, 1: full fairing
  float lean;        // rider's forward lean, degrees
};

// The rider: suit parts under "Rider" (they take the skin), face and gloves outside it.
GameObject& rider(Engine& e, GameObject& body, float seat_y, float seat_z, float bar_y, float bar_z, float lean) {
  auto suit = skin_materials::find(e, skin_materials::bike(0, true));
  GameObject& r = e.create_object("Rider", &body);
  r.transform().set_local_position({0, seat_y, seat_z});
  // The lean turns the whole group about the seat point, so the part positions below are in the
  // leaned frame, not the bike's.
  r.transform().set_local_euler_angles({lean, 0, 0});
  part(e, "Torso", PrimitiveMesh::capsule, suit, {0, 0.42f, 0}, {0.42f, 0.3f, 0.3f}, &r);
  part(e, "Helmet", PrimitiveMesh::sphere, suit, {0, 0.98f, 0.05f}, {0.34f, 0.34f, 0.36f}, &r);
  part(e, "Visor", PrimitiveMesh::box, paint().dark, {0, 0.98f, 0.19f}, {0.26f, 0.1f, 0.06f}, &r);
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Thigh", PrimitiveMesh::capsule, suit, {0.16f * side, 0.02f, 0.18f}, {0.16f, 0.2f, 0.16f}, &r, {80, 0, 0});
    part(e, "Shin", PrimitiveMesh::capsule, suit, {0.2f * side, -0.25f, 0.38f}, {0.14f, 0.2f, 0.14f}, &r, {-20, 0, 0});
    // Distance from a shoulder 0.7 above the seat point to the handlebar, which sizes the arm. For
    // the sport bike that is (1.67, -0.22) to (1.15, 0.53) in y and z, about 0.91, giving an arm
    // scale of 0.38.
    float reach = pf::distance(Vec3{0, seat_y + 0.7f, seat_z}, Vec3{0, bar_y, bar_z});
    // The group is already pitched by `lean`, so it is subtracted here to hold the arms at 70
    // degrees relative to the bike: with a lean of 28 the local pitch is 42.
    part(e, "Arm", PrimitiveMesh::capsule, suit, {0.25f * side, 0.6f, 0.28f}, {0.12f, reach * 0.42f, 0.12f}, &r,
         {70 - lean, 0, 0});
    part(e, "Glove", PrimitiveMesh::sphere, paint().skin, {0.27f * side, 0.5f, 0.62f}, {0.12f, 0.12f, 0.12f}, &r);
  }
  return r;
}

// Builds a bike from its measurements. Visible parts hang under Body, so adding more of them
// leaves the root's child order alone; a new direct child of the root belongs after the three
// anchors.
GameObject& bike_ghost(Engine& e, GameObject* parent, const char* name, const BikeShape& s) {
  const GhostPaint& p = paint();
  GameObject& root = e.create_object(name, parent);
  GameObject& body = e.create_object("Body", &root);
  float r = s.wheel / 2, half = s.wheelbase / 2;
  for (float z : {-half, half}) {
    // Rolled 90 degrees about z so the cylinder's axis runs across the bike. The x and z scales
    // are then the diameter and y the thickness; the hub is slightly thicker, so it shows on both
    // sides.
    part(e, "Wheel", PrimitiveMesh::cylinder, p.dark, {0, r, z}, {s.wheel, 0.08f, s.wheel}, &body, {0, 0, 90});
    part(e, "Hub", PrimitiveMesh::cylinder, p.glow, {0, r, z}, {s.wheel * 0.35f, 0.1f, s.wheel * 0.35f}, &body, {0, 0, 90});
  }
  part(e, "Frame", PrimitiveMesh::box, p.shell, {0, r + 0.3f, 0}, {0.26f, 0.3f, s.wheelbase * 0.85f}, &body);
  part(e, "Tank", PrimitiveMesh::box, p.shell, {0, s.seat_height - 0.02f, half * 0.3f}, {0.4f, 0.3f, 0.6f}, &body);
  part(e, "Seat", PrimitiveMesh::box, p.dark, {0, s.seat_height, -half * 0.35f}, {0.3f, 0.1f, 0.6f}, &body);
  // Centred midway between axle and handlebar and as long as the gap: for 0.33 and 1.15, centre
  // 0.74 and length 0.82.
  part(e, "Fork", PrimitiveMesh::box, p.glow, {0, (r + s.bar_height) / 2, half - 0.08f}, {0.08f, s.bar_height - r, 0.08f},
       &body, {-20, 0, 0});
  part(e, "Handlebar", PrimitiveMesh::box, p.glow, {0, s.bar_height, half - 0.2f}, {0.8f, 0.07f, 0.07f}, &body);
  part(e, "Headlight", PrimitiveMesh::sphere, p.glow, {0, s.bar_height - 0.2f, half + 0.05f}, {0.2f, 0.2f, 0.2f}, &body);
  part(e, "Tail", PrimitiveMesh::box, p.shell, {0, s.seat_height + 0.05f, -half + 0.05f}, {0.3f, 0.12f, 0.4f}, &body,
       {-12, 0, 0});
  // Width stays at 0.5 whatever the value; 0.6 gives a fairing 0.33 high and 0.42 long.
  if (s.fairing > 0)
    part(e, "Fairing", PrimitiveMesh::sphere, p.shell, {0, s.bar_height - 0.25f, half - 0.1f},
         {0.5f, 0.55f * s.fairing, 0.7f * s.fairing}, &body);
  else
    part(e, "Fender", PrimitiveMesh::box, p.shell, {0, s.wheel + 0.05f, half + 0.05f}, {0.22f, 0.05f, 0.7f}, &body, {-10, 0, 0});
  part(e, "Exhaust", PrimitiveMesh::cylinder, p.dark, {0.22f, r + 0.1f, -half * 0.5f}, {0.12f, 0.45f, 0.12f}, &body,
       {100, 0, 0});
  // The bar height and z must match those of the Handlebar above, since the arm length is worked
  // out from them.
  GameObject& rider_group =
      rider(e, body, s.seat_height + 0.02f, -half * 0.3f, s.bar_height, half - 0.2f, s.lean);

  // Children 1 to 3: the celebration camera's views.
  anchor(e, "CamView1", {0, 2.4f, -6.5f}, {0, 1, 0}, &root);
  anchor(e, "CamView2", {5, 1.4f, 0.5f}, {0, 0.9f, 0}, &root);
  anchor(e, "CamView3", {-2.2f, 0.8f, 5.5f}, {0, 1, 0}, &root);

  auto& skin = root.add<GhostTexture>();
  skin.Bike = &rider_group;
  // Pointers to the fields let the loop fill them by number: Bm1 gets suit 1, up to Bm5 with suit
  // 5. Suit 0 is the one the rider is built with.
  std::shared_ptr<pf::Material>* fields[] = {&skin.Bm1, &skin.Bm2, &skin.Bm3, &skin.Bm4, &skin.Bm5};
  for (int i = 1; i <= 5; ++i) *fields[i - 1] = skin_materials::find(e, skin_materials::bike(i, true));
  return root;
}

// The values follow BikeShape's field order. All are floats, so reordering the fields would still
// compile and silently change every bike.
GameObject& motorbike22(Engine& e, GameObject* parent) {
  return bike_ghost(e, parent, "Motorbike22", {1.45f, 0.66f, 0.95f, 1.15f, 1, 28});
}
GameObject& motorbike33(Engine& e, GameObject* parent) {
  return bike_ghost(e, parent, "Motorbike33", {1.5f, 0.8f, 1.1f, 1.35f, 0, 12});
}
GameObject& motorbike44(Engine& e, GameObject* parent) {
  return bike_ghost(e, parent, "Motorbik44 Mobaile 1", {1.8f, 0.7f, 0.8f, 1.25f, 0.6f, 4});
}

// ---- horses ----

struct HorseShape {
  float height;  // withers above the ground
  float length;  // body length
  // Sets the barrel's thickness and also the leg length, leg spacing, and neck, head and saddle
  // widths.
  float girth;
  float neck;    // neck length
};

// Hide parts go under Coat, the object handed to the skin component; hooves, mane, tail, saddle
// and jockey go under Body and keep the ghost paint.
GameObject& horse_ghost(Engine& e, GameObject* parent, const char* name, const HorseShape& s) {
  const GhostPaint& p = paint();
  GameObject& root = e.create_object(name, parent);
  // Child 0 holds the celebration camera's views.
  GameObject& views = e.create_object("Views", &root);
  GameObject& body = e.create_object("Body", &root);
  GameObject& coat = e.create_object("Coat", &body);  // takes the horse skin
  auto hide = skin_materials::find(e, skin_materials::horse(0, true));
  // The barrel's top is the withers; the legs reach up into its middle.
  float leg = s.height - s.girth * 0.5f;
  float half = s.length / 2;
  // Pitched 90 degrees so the capsule's y scale runs along the body. For "horse" the centre is at
  // 1.55 - 0.475 = 1.075, and half the girth above that is the withers at 1.55.
  part(e, "Barrel", PrimitiveMesh::capsule, hide, {0, leg, 0}, {s.girth, half + s.girth * 0.3f, s.girth}, &coat,
       {90, 0, 0});
  part(e, "Neck", PrimitiveMesh::capsule, hide, {0, s.height + s.neck * 0.3f, half + 0.05f},
       {s.girth * 0.45f, s.neck * 0.55f, s.girth * 0.5f}, &coat, {35, 0, 0});
  part(e, "Head", PrimitiveMesh::capsule, hide, {0, s.height + s.neck * 0.7f, half + s.neck * 0.55f},
       {s.girth * 0.34f, 0.32f, s.girth * 0.4f}, &coat, {110, 0, 0});
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {-half * 0.75f, half * 0.75f})
      part(e, "Leg", PrimitiveMesh::cylinder, hide, {0.3f * side * s.girth, leg / 2, z}, {0.2f, leg / 2, 0.22f}, &coat);
    part(e, "Ear", PrimitiveMesh::box, hide, {0.08f * side, s.height + s.neck * 0.95f, half + s.neck * 0.4f},
         {0.05f, 0.16f, 0.05f}, &coat);
  }
  // A second loop over the same four spots, because hooves belong under Body rather than Coat. Its
  // x and z must stay equal to the legs'.
  for (float side : {-1.0f, 1.0f})
    for (float z : {-half * 0.75f, half * 0.75f})
      part(e, "Hoof", PrimitiveMesh::cylinder, p.dark, {0.3f * side * s.girth, 0.05f, z}, {0.24f, 0.06f, 0.25f}, &body);
  part(e, "Mane", PrimitiveMesh::box, p.dark, {0, s.height + s.neck * 0.45f, half - 0.05f}, {0.06f, 0.12f, s.neck * 0.8f},
       &body, {-55, 0, 0});
  part(e, "Tail", PrimitiveMesh::capsule, p.dark, {0, leg + s.girth * 0.2f, -half - 0.35f}, {0.12f, 0.35f, 0.12f}, &body,
       {-30, 0, 0});
  part(e, "Saddle", PrimitiveMesh::box, p.glow, {0, s.height + 0.02f, 0.05f}, {s.girth * 0.8f, 0.08f, 0.55f}, &body);
  // The jockey.
  GameObject& jockey = e.create_object("Rider", &body);
  jockey.transform().set_local_position({0, s.height + 0.08f, 0});
  part(e, "Torso", PrimitiveMesh::capsule, p.shell, {0, 0.4f, 0.1f}, {0.38f, 0.28f, 0.28f}, &jockey, {25, 0, 0});
  part(e, "Helmet", PrimitiveMesh::sphere, p.glow, {0, 0.8f, 0.24f}, {0.3f, 0.3f, 0.32f}, &jockey);
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Leg", PrimitiveMesh::capsule, p.shell, {0.26f * side, -0.05f, 0.1f}, {0.14f, 0.25f, 0.14f}, &jockey, {-30, 0, 0});
    part(e, "Arm", PrimitiveMesh::capsule, p.shell, {0.22f * side, 0.5f, 0.4f}, {0.11f, 0.24f, 0.11f}, &jockey, {70, 0, 0});
  }

  // Camera heights follow the withers while distances stay fixed: the first view is at 3.1 for the
  // pony and 3.5 for the draught horse.
  float h = s.height;
  anchor(e, "CamView1", {0, h + 1.8f, -6}, {0, h, 0}, &views);
  anchor(e, "CamView2", {5, h + 0.4f, 0.5f}, {0, h * 0.8f, 0}, &views);
  anchor(e, "CamView3", {-2, h * 0.6f, 5.5f}, {0, h, 0}, &views);

  auto& skin = root.add<HorseGhostTexture>();
  skin.Horse = &coat;
  std::shared_ptr<pf::Material>* fields[] = {&skin.Hm1, &skin.Hm2, &skin.Hm3};
  // Coats 1 to 3 fill Hm1 to Hm3; coat 0 is already on the hide parts.
  for (int i = 1; i <= 3; ++i) *fields[i - 1] = skin_materials::find(e, skin_materials::horse(i, true));
  return root;
}

GameObject& horse0(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse", {1.55f, 1.8f, 0.95f, 0.95f}); }
GameObject& horse1(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse 1", {1.7f, 2.0f, 1.1f, 0.9f}); }
GameObject& horse2(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse 2", {1.3f, 1.5f, 0.85f, 0.8f}); }

}  // namespace

// The gallery instantiates the ghosts by these exact strings, odd spelling included, so a rename
// has to be made there too.
PF_TEMPLATE("Motorbike22", motorbike22);
PF_TEMPLATE("Motorbike33", motorbike33);
PF_TEMPLATE("Motorbik44 Mobaile 1", motorbike44);
PF_TEMPLATE("horse", horse0);
PF_TEMPLATE("horse 1", horse1);
PF_TEMPLATE("horse 2", horse2);
