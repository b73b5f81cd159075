// "GhostGallery": the race's ghost models, rider skins, pickups and tutorial pages side by
// side, for looking at them. No code of the game loads it; open it with `load GhostGallery`.
// The camera ("GalleryCam") starts on the ghosts and skins; the pickups stand at x = 40.
// The tutorial panels are on the canvas, off; `call Tutorials.tutorialOk` (or
// `TutorialHorse`) steps through their pages.
#include <string>

#include "platform/media/render.h"
#include "race/tutorials.h"
#include "riders/motion_scripts.h"
#include "scenes/looks.h"
#include "scenes/race/pickups.h"
#include "scenes/race/skin_materials.h"
#include "scenes/race/tutorial_pages.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

// A rider bust in a bike-rider suit, or a horse barrel in a coat, on a small plinth.
void swatch(SceneBuilder& b, const std::string& name, const std::string& material, Vec3 at, bool horse) {
  auto mat = skin_materials::find(b.engine(), material);
  auto plinth = kit::material(b, "GalleryPlinth", Color::rgb(56, 62, 84));
  GameObject& root = b.object(name);
  root.transform().set_position(at);
  kit::prop(b, "Plinth", PrimitiveMesh::cylinder, plinth, {0, 0.1f, 0}, {1.2f, 0.1f, 1.2f}, &root);
  if (horse) {
    GameObject& barrel = kit::prop(b, "Barrel", PrimitiveMesh::capsule, mat, {0, 0.8f, 0}, {0.7f, 0.7f, 0.7f}, &root);
    barrel.transform().set_local_euler_angles({90, 0, 0});
    GameObject& neck = kit::prop(b, "Neck", PrimitiveMesh::capsule, mat, {0, 1.25f, 0.55f}, {0.32f, 0.4f, 0.36f}, &root);
    neck.transform().set_local_euler_angles({35, 0, 0});
  } else {
    kit::prop(b, "Torso", PrimitiveMesh::capsule, mat, {0, 0.75f, 0}, {0.5f, 0.4f, 0.36f}, &root);
    kit::prop(b, "Helmet", PrimitiveMesh::sphere, mat, {0, 1.45f, 0}, {0.42f, 0.42f, 0.44f}, &root);
    kit::prop(b, "Visor", PrimitiveMesh::box, kit::material(b, "GalleryVisor", Color::rgb(20, 24, 36)), {0, 1.47f, -0.18f},
              {0.3f, 0.12f, 0.08f}, &root);
  }
  root.transform().set_euler_angles({0, 200, 0});
}

void build_gallery(SceneBuilder& b) {
  looks::light_scene(b, "GhostGallery");
  kit::prop(b, "Ground", PrimitiveMesh::plane, kit::material(b, "GalleryFloor", Color::rgb(62, 70, 96)), {20, 0, 4}, {8, 1, 3});

  // The ghosts: bikes in front, horses behind, each turned three-quarters to the camera.
  const char* bikes[] = {"Motorbike22", "Motorbike33", "Motorbik44 Mobaile 1"};
  const char* horses[] = {"horse", "horse 1", "horse 2"};
  for (int i = 0; i < 3; ++i) {
    float x = -6.0f + 6.0f * static_cast<float>(i);
    b.engine().instantiate(bikes[i], {x, 0, 2}, pf::Quat::euler({0, 230, 0}));
    b.engine().instantiate(horses[i], {x, 0, 8}, pf::Quat::euler({0, 230, 0}));
  }
  // The skins, in front of the ghosts.
  for (int i = 0; i < skin_materials::kBikeSkins; ++i)
    swatch(b, "BikeSkin" + std::to_string(i), skin_materials::bike(i), {-9.8f + 1.9f * static_cast<float>(i), 0, -4}, false);
  for (int i = 0; i < skin_materials::kHorseSkins; ++i)
    swatch(b, "HorseSkin" + std::to_string(i), skin_materials::horse(i), {2.2f + 2.3f * static_cast<float>(i), 0, -4}, true);

  // The pickups and hazards.
  const char* items[] = {pickups::Coin, pickups::CloseCallGate, pickups::Stamina, pickups::Booster, pickups::Rock};
  for (int i = 0; i < 5; ++i) {
    float y = items[i] == pickups::Coin ? 1.2f : 0;
    b.engine().instantiate(items[i], {32 + 4.5f * static_cast<float>(i), y, 2}, pf::Quat::euler({0, 160, 0}));
  }
  GameObject* burst = b.engine().instantiate(pickups::RockBurst, {50, 1, -2});
  if (auto* timer = burst ? burst->get<DestroyObjectC>() : nullptr) timer->duration = 1e6f;  // keep it for the picture

  GameObject& cam = b.object("GalleryCam");
  cam.add<pf::Camera>().field_of_view = 50;
  cam.transform().set_position({-0.4f, 5.5f, -18});
  cam.transform().look_at({-0.4f, 1.4f, 2});

  GameObject& canvas = kit::canvas(b, "GalleryCanvas", 10);
  GameObject& tutor = b.object("Tutors");
  tutorial_pages::build_bike_panel(b, canvas, tutor.add<Tutorials>());
  tutorial_pages::build_horse_panel(b, canvas, tutor.add<TutorialHorse>());
  GameObject& fade_canvas = kit::canvas(b, "FadeCanvas", 20);
  tutorial_pages::build_white_fade(b, fade_canvas);
}

}  // namespace

PF_SCENE("GhostGallery", build_gallery);
