// The ghost models, as named templates the ghost loads when a race starts: three bikes
// ("Motorbike22" sport, "Motorbike33" trail, "Motorbik44 Mobaile 1" cruiser) and three horses
// ("horse" thoroughbred, "horse 1" draught, "horse 2" pony), each with its rider, all drawn
// see-through in the ghost's pale blue, on the race riders' own shapes (scenes/rider_models.*).
// Forward is +z, the ground at the origin.
//
// The celebration camera cycles through anchors on the ghost: a bike's children 1, 2 and 3, a
// horse's first child's children 0, 1 and 2, so the children are made in that order. The
// skin travels with the model: `GhostTexture` / `HorseGhostTexture` sit on the ghost itself,
// since the ghost is only made at the start signal.
#include <string>

#include "platform/media/render.h"
#include "riders/skins.h"
#include "scenes/race/skin_materials.h"
#include "scenes/rider_models.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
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

// The rider's suit takes the skin; the rest of the ghost keeps its pale blue.
GameObject& bike_ghost(Engine& e, GameObject* parent, const char* name, int shape) {
  const GhostPaint& p = paint();
  GameObject& root = e.create_object(name, parent);
  GameObject& body = e.create_object("Body", &root);
  auto suit = skin_materials::find(e, skin_materials::bike(0, true));
  rider_models::RiderPaint rider{suit, suit, p.dark, p.skin};
  rider_models::Bike bike =
      rider_models::bike(e, body, shape, {p.shell, p.dark, p.glow, p.glow, p.dark, p.dark, p.glow, p.glow}, &rider, false);

  // Children 1 to 3: the celebration camera's views.
  anchor(e, "CamView1", {0, 2.4f, -6.5f}, {0, 1, 0}, &root);
  anchor(e, "CamView2", {5, 1.4f, 0.5f}, {0, 0.9f, 0}, &root);
  anchor(e, "CamView3", {-2.2f, 0.8f, 5.5f}, {0, 1, 0}, &root);
  rider_models::bike_shadow(e, root, shape, 0.22f);

  auto& skin = root.add<GhostTexture>();
  skin.Bike = bike.suit;
  std::shared_ptr<pf::Material>* fields[] = {&skin.Bm1, &skin.Bm2, &skin.Bm3, &skin.Bm4, &skin.Bm5};
  for (int i = 1; i <= 5; ++i) *fields[i - 1] = skin_materials::find(e, skin_materials::bike(i, true));
  return root;
}

GameObject& motorbike22(Engine& e, GameObject* parent) { return bike_ghost(e, parent, "Motorbike22", 0); }
GameObject& motorbike33(Engine& e, GameObject* parent) { return bike_ghost(e, parent, "Motorbike33", 1); }
GameObject& motorbike44(Engine& e, GameObject* parent) { return bike_ghost(e, parent, "Motorbik44 Mobaile 1", 2); }

// ---- horses ----

GameObject& horse_ghost(Engine& e, GameObject* parent, const char* name, int shape) {
  const GhostPaint& p = paint();
  GameObject& root = e.create_object(name, parent);
  // Child 0 holds the celebration camera's views.
  GameObject& views = e.create_object("Views", &root);
  auto hide = skin_materials::find(e, skin_materials::horse(0, true));  // the coat takes the horse skin
  rider_models::Horse horse = rider_models::horse(e, root, shape, {hide, p.dark, p.dark, p.glow, p.glow, p.dark},
                                                  {p.shell, p.glow, p.shell, p.dark, p.skin});
  rider_models::horse_shadow(e, root, shape, 0.22f);

  float h = rider_models::horse_shape(shape).height;
  anchor(e, "CamView1", {0, h + 1.8f, -6}, {0, h, 0}, &views);
  anchor(e, "CamView2", {5, h + 0.4f, 0.5f}, {0, h * 0.8f, 0}, &views);
  anchor(e, "CamView3", {-2, h * 0.6f, 5.5f}, {0, h, 0}, &views);

  auto& skin = root.add<HorseGhostTexture>();
  skin.Horse = horse.coat;
  std::shared_ptr<pf::Material>* fields[] = {&skin.Hm1, &skin.Hm2, &skin.Hm3};
  for (int i = 1; i <= 3; ++i) *fields[i - 1] = skin_materials::find(e, skin_materials::horse(i, true));
  return root;
}

GameObject& horse0(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse", 0); }
GameObject& horse1(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse 1", 1); }
GameObject& horse2(Engine& e, GameObject* parent) { return horse_ghost(e, parent, "horse 2", 2); }

}  // namespace

// The gallery instantiates the ghosts by these exact strings, odd spelling included, so a rename
// has to be made there too.
PF_TEMPLATE("Motorbike22", motorbike22);
PF_TEMPLATE("Motorbike33", motorbike33);
PF_TEMPLATE("Motorbik44 Mobaile 1", motorbike44);
PF_TEMPLATE("horse", horse0);
PF_TEMPLATE("horse 1", horse1);
PF_TEMPLATE("horse 2", horse2);
