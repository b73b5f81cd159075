// "Showroom": six bikes on turntables in a row, a camera that glides from bike to bike, the
// bike's stats as three bars, and Next, Back and Play. No code of the game loads it; open it
// with `load Showroom` in the driver.
#include <array>
#include <string>

#include "frontend/vehicle_selection.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "riders/follow_cameras.h"
#include "riders/motion_scripts.h"
#include "scenes/front_look.h"
#include "scenes/garage_models.h"
#include "scenes/looks.h"
#include "scenes/menu_decorations.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

constexpr float kBikeSpacing = 5;  // along world x
constexpr float kCameraHeight = 2.2f;
constexpr float kCameraBack = -6.5f;  // camera stops stand this far in front of the bikes (z)

void build_showroom(SceneBuilder& b) {
  looks::light_scene(b, "Showroom");

  GameObject& cam = b.object("Main Camera");
  cam.add<pf::Camera>().field_of_view = 50;
  cam.transform().set_position({-4, 3.2f, -10});
  cam.transform().set_euler_angles({12, 0, 0});

  auto floor = kit::material(b, "ShowroomFloor", Color::rgb(60, 62, 70));
  auto wall = kit::material(b, "ShowroomWall", Color::rgb(120, 126, 140));
  auto plate = kit::material(b, "Turntable", Color::rgb(200, 200, 208));
  kit::prop(b, "Ground", PrimitiveMesh::plane, floor, {12.5f, 0, 0}, {5, 1, 3});
  kit::prop(b, "BackWall", PrimitiveMesh::box, wall, {12.5f, 3, 6}, {44, 6, 0.4f});

  // The bikes, each on a turntable; only the first is shown when the showroom opens.
  const std::array<Color, VehicleSelection::kBikeCount> paints = {
      Color::rgb(200, 40, 40),  Color::rgb(40, 90, 210),  Color::rgb(40, 160, 70),
      Color::rgb(240, 140, 30), Color::rgb(130, 60, 180), Color::rgb(235, 200, 30)};
  std::vector<pf::ObjRef> bikes;
  for (int i = 0; i < VehicleSelection::kBikeCount; ++i) {
    // The sixth bike has no camera stop of its own: it stands just right of the fifth, where
    // the camera, staying at the last stop, still has it in view.
    float x = i < 5 ? static_cast<float>(i) * kBikeSpacing : 4 * kBikeSpacing + 2.2f;
    kit::prop(b, "Turntable" + std::to_string(i), PrimitiveMesh::cylinder, plate, {x, 0.05f, 0}, {2.6f, 0.05f, 2.6f});
    GameObject& spin = b.object("Spin" + std::to_string(i));
    spin.transform().set_position({x, 0.1f, 0});
    spin.add<RotateObjectC>().rotateY = 20;
    GameObject& bike = garage::bike(b, "Bike" + std::to_string(i), i % 3, paints[static_cast<size_t>(i)], &spin);
    bike.set_active(i == 0);
    bikes.push_back(&bike);
  }

  // Camera stops in front of bikes 0 to 4; the sixth bike has none, so the camera stays put.
  std::array<GameObject*, 5> stops{};
  for (int i = 0; i < 5; ++i) {
    GameObject& stop = b.object("pos" + std::to_string(i + 1));
    stop.transform().set_position({static_cast<float>(i) * kBikeSpacing, kCameraHeight, kCameraBack});
    stops[static_cast<size_t>(i)] = &stop;
  }

  // A tyre emblem on the back wall, and two spot lamps that turn to face the visitor.
  GameObject& emblem = b.object("TyreEmblem");
  emblem.transform().set_position({12.5f, 4.3f, 5.7f});
  emblem.add<Rotateimg>().speed = 45;
  auto rubber = kit::material(b, "EmblemRubber", Color::rgb(25, 25, 28));
  auto chrome = kit::material(b, "EmblemChrome", Color::rgb(210, 210, 220));
  GameObject& ring = kit::prop(b, "Tyre", PrimitiveMesh::cylinder, rubber, {0, 0, 0}, {2.4f, 0.2f, 2.4f}, &emblem);
  ring.transform().set_local_euler_angles({90, 0, 0});
  for (int k = 0; k < 3; ++k) {
    GameObject& spoke = kit::prop(b, "Spoke", PrimitiveMesh::box, chrome, {0, 0, -0.25f}, {2.0f, 0.18f, 0.05f}, &emblem);
    spoke.transform().set_local_euler_angles({0, 0, static_cast<float>(k) * 60});
  }
  for (float x : {3.0f, 22.0f}) {
    auto pole_mat = kit::material(b, "LampPole", Color::rgb(50, 50, 56));
    auto head_mat = kit::material(b, "LampHead", Color::rgb(250, 235, 190));
    kit::prop(b, "LampPole", PrimitiveMesh::cylinder, pole_mat, {x, 1.6f, 4.5f}, {0.12f, 1.6f, 0.12f});
    GameObject& lamp = b.object("SpotLamp");
    lamp.transform().set_position({x, 3.3f, 4.5f});
    lamp.add<CameraLookAt>().Player = &cam;
    GameObject& head = kit::prop(b, "LampHead", PrimitiveMesh::cylinder, head_mat, {0, 0, 0.15f}, {0.5f, 0.25f, 0.5f}, &lamp);
    head.transform().set_local_euler_angles({90, 0, 0});
  }

  // The interface.
  GameObject& canvas = kit::canvas(b, "Canvas");
  look::make_pictures(b.engine());
  canvas.get<pf::Canvas>()->navigable = true;
  look::title(b, canvas, "Title", "SHOWROOM", {640, 664}, look::kHeading + 12);
  look::panel(b, canvas, "StatsPanel", {290, 130}, {480, 180});
  pf::Image& speedBar = look::stat_bar(b, canvas, "SpeedFiller", "SPEED", {350, 185}, 240, Color::rgb(255, 160, 50));
  pf::Image& brakeBar = look::stat_bar(b, canvas, "BreakFiller", "BRAKE", {350, 130}, 240, Color::rgb(90, 170, 250));
  pf::Image& handlingBar =
      look::stat_bar(b, canvas, "HandlingFiller", "HANDLING", {350, 75}, 240, Color::rgb(80, 210, 130));
  pf::Button& next = look::button(b, canvas, "Next", "NEXT", {1180, 360}, {150, 70}, look::kQuiet, look::kNext);
  pf::Button& back = look::button(b, canvas, "Back", "BACK", {100, 360}, {150, 70}, look::kQuiet, look::kBack);
  pf::Button& play = look::button(b, canvas, "Play", "PLAY", {1080, 90}, {240, 90}, look::kGo, look::kPlay);
  deco::hint_arrow(b, canvas, "NextHint", {1040, 360}, {30, 0});
  deco::make_sprites(b.engine());
  kit::image(b, canvas, "TitleWheel", {470, 670}, {56, 56}, Color::rgb(230, 230, 235), deco::kWheelSprite)
      .object()
      .add<Rotateimg>()
      .speed = -90;

  // The screen's behaviour and its click sound on one object: the showroom sets this
  // object's source to full volume when it opens.
  GameObject& manager = b.object("Showroom");
  auto& click = manager.add<pf::AudioSource>();
  click.clip = "click";
  auto& vs = manager.add<VehicleSelection>();
  vs.bikes = bikes;
  vs.cam = &cam;
  vs.pos1 = stops[0];
  vs.pos2 = stops[1];
  vs.pos3 = stops[2];
  vs.pos4 = stops[3];
  vs.pos5 = stops[4];
  vs.SpeedFiller = &speedBar;
  vs.BreakFiller = &brakeBar;
  vs.HandlingFiller = &handlingBar;
  vs.sound_touch = &click;
  next.bind(vs, "Play_ButtonClickSound").bind(vs, "nextteam");
  back.bind(vs, "Play_ButtonClickSound").bind(vs, "backteam");
  play.bind(vs, "Play_ButtonClickSound").bind(vs, "playlevel");
}

}  // namespace

PF_SCENE("Showroom", build_showroom);
