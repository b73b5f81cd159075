// "MotionGallery": the game's small motion scripts at work on a short track along world x,
// the content the race scenes draw from. A rider tagged "Player" walks, then runs, leaving
// footprints, with the guidance arrow above it; coins spin, pickups bob, a crowd cheers
// while the rider passes the stand, crates burst, balloons rise, and hold buttons fly a
// camera drone and drive a buggy. No code of the game loads it; open it with
// `load MotionGallery` in the driver.
#include <memory>
#include <string>

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "riders/follow_cameras.h"
#include "riders/gallery_helpers.h"
#include "riders/motion_scripts.h"
#include "scenes/looks.h"
#include "scenes/menu_decorations.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

// The origin is the middle of the print, at ground level. The sole covers z -0.09 to 0.15 and the
// heel -0.19 to -0.09, so the two boxes meet without a gap.
GameObject& make_footprint(Engine& e, GameObject* parent) {
  GameObject& print = e.create_object("Footprint", parent);
  print.add<Footprints>();
  auto mud = kit::material(*print.scene(), "FootprintMud", Color::rgb(70, 50, 35));
  kit::part(e, "Sole", PrimitiveMesh::box, mud, {0, 0, 0.03f}, {0.16f, 0.01f, 0.24f}, &print);
  kit::part(e, "Heel", PrimitiveMesh::box, mud, {0, 0, -0.14f}, {0.13f, 0.01f, 0.1f}, &print);
  return print;
}

GameObject& make_crate_burst(Engine& e, GameObject* parent) {
  GameObject& burst = e.create_object("CrateBurst", parent);
  looks::emit(burst, "CrateBurst");
  burst.add<DestroyObjectC>().duration = 1;  // clears itself, leaving nothing behind
  return burst;
}

GameObject& make_crate(Engine& e, GameObject* parent) {
  GameObject& crate = e.create_object("GalleryCrate", parent);
  auto wood = kit::material(*crate.scene(), "CrateWood", Color::rgb(160, 110, 60));
  auto band = kit::material(*crate.scene(), "CrateBand", Color::rgb(90, 60, 30));
  kit::part(e, "Box", PrimitiveMesh::box, wood, {0, 0.5f, 0}, {1, 1, 1}, &crate);
  // The band is 0.04 wider than the box, so it stands out 0.02 on each side instead of sharing the
  // box's faces and flickering.
  kit::part(e, "Band", PrimitiveMesh::box, band, {0, 0.5f, 0}, {1.04f, 0.15f, 1.04f}, &crate);
  auto& timer = crate.add<DestroyObjectC>();
  // A template name, not an object: it has to match the CrateBurst registration at the end. The
  // duration is left at the component's default here.
  timer.Effect = "CrateBurst";
  return crate;
}

GameObject& make_balloon(Engine& e, GameObject* parent) {
  GameObject& balloon = e.create_object("Balloon", parent);
  // The rise is switched on here, in the template, so a spawned balloon needs nothing further from
  // its spawner.
  balloon.add<moveup>().allow = true;
  balloon.add<DestroyObjectC>().duration = 8;  // out of sight by then
  auto skin = kit::material(*balloon.scene(), "BalloonSkin", Color::rgb(230, 60, 120));
  auto string = kit::material(*balloon.scene(), "BalloonString", Color::rgb(240, 240, 240));
  kit::part(e, "Skin", PrimitiveMesh::sphere, skin, {0, 1.2f, 0}, {0.8f, 1, 0.8f}, &balloon);
  kit::part(e, "String", PrimitiveMesh::box, string, {0, 0.4f, 0}, {0.02f, 0.8f, 0.02f}, &balloon);
  return balloon;
}

GameObject& make_plus_twenty(Engine& e, GameObject* parent) {
  // A text element draws only under a canvas, so whoever creates this template has to pass one, or
  // a child of one, as the parent.
  GameObject& o = e.create_object("PlusTwenty", parent);
  auto& t = o.add<pf::Text>();
  t.text = "+20";
  t.font_size = 40;
  t.color = Color::rgb(255, 215, 60);
  t.size = {120, 56};
  o.add<ImageUpffect>();
  return o;
}

// A rider figure standing at its origin.
GameObject& figure(SceneBuilder& b, const std::string& name, Color shirt, Vec3 at) {
  GameObject& root = b.object(name);
  root.transform().set_position(at);
  auto skin = kit::material(b, "FigureSkin", Color::rgb(230, 190, 160));
  // The shirt material carries the figure's name, so differently dressed figures do not share one
  // name; the skin uses the same name for all of them.
  kit::prop(b, "Body", PrimitiveMesh::capsule, kit::material(b, name + "Shirt", shirt), {0, 0.95f, 0},
            {0.55f, 0.65f, 0.4f}, &root);
  // The marshal's code finds this child by the name "Head" and uses the result at once, so the
  // name must not change.
  kit::prop(b, "Head", PrimitiveMesh::sphere, skin, {0, 1.8f, 0}, {0.38f, 0.38f, 0.38f}, &root);
  return root;
}

void build_track(SceneBuilder& b) {
  auto grass = kit::material(b, "GalleryGrass", Color::rgb(95, 160, 80));
  auto dirt = kit::material(b, "GalleryTrack", Color::rgb(175, 140, 100));
  auto line = kit::material(b, "GalleryLine", Color::rgb(245, 245, 245));
  kit::prop(b, "Ground", PrimitiveMesh::plane, grass, {0, 0, 0}, {6, 1, 4});
  kit::prop(b, "Track", PrimitiveMesh::box, dirt, {0, 0.01f, 0}, {40, 0.02f, 3});
  // The track's top is at 0.02 and the line reaches from 0.016 to 0.026, so the paint shows just
  // above the dirt instead of fighting with it for the same surface.
  kit::prop(b, "StartLine", PrimitiveMesh::box, line, {-18, 0.021f, 0}, {0.3f, 0.01f, 3});
  kit::prop(b, "FinishLine", PrimitiveMesh::box, line, {18, 0.021f, 0}, {0.3f, 0.01f, 3});
}

void build_gallery(SceneBuilder& b) {
  looks::light_scene(b, "MotionGallery");
  build_track(b);

  // The rider, its footprints and the guidance arrow above it.
  GameObject& rider = figure(b, "Rider", Color::rgb(200, 50, 40), {-18, 0.03f, 0});
  rider.set_tag("Player");
  auto& hitbox = rider.add<pf::CapsuleCollider>();
  hitbox.center = {0, 1, 0};
  hitbox.radius = 0.4f;
  rider.add<pf::Rigidbody>().is_kinematic = true;
  auto& walker = rider.add<GalleryWalker>();

  GameObject& prints = b.object("FootprintTrail");
  auto& trail = prints.add<FootprintSystem>();
  trail.footprint = "Footprint";
  trail.players = {&rider};
  walker.footprints = &trail;

  auto gold = kit::material(b, "GalleryGold", Color::rgb(250, 200, 40));
  GameObject& finish = b.object("Destination");
  finish.transform().set_position({16, 0, 7});
  kit::prop(b, "Pole", PrimitiveMesh::cylinder, kit::material(b, "FlagPole", Color::rgb(220, 220, 220)), {0, 1.5f, 0},
            {0.1f, 1.5f, 0.1f}, &finish);
  kit::prop(b, "Flag", PrimitiveMesh::box, gold, {0.5f, 2.6f, 0}, {1, 0.6f, 0.05f}, &finish);
  GameObject& pointer = b.object("GuideArrow", &rider);
  pointer.transform().set_local_position({0, 2.7f, 0});
  pointer.add<arrow>().destination = &finish;
  kit::prop(b, "Shaft", PrimitiveMesh::box, gold, {0, 0, -0.15f}, {0.12f, 0.12f, 0.7f}, &pointer);
  GameObject& arrowTip = kit::prop(b, "Tip", PrimitiveMesh::box, kit::material(b, "ArrowTip", Color::rgb(230, 60, 30)),
                                   {0, 0, 0.3f}, {0.42f, 0.14f, 0.42f}, &pointer);
  arrowTip.transform().set_local_euler_angles({0, 45, 0});

  // The follow camera behind the rider.
  GameObject& cam = b.object("Main Camera");
  cam.add<pf::Camera>();
  cam.transform().set_position({-18, 4, -9});
  auto& follow = cam.add<smothcameramove>();
  follow.target = &rider;
  follow.offsett = {0, 4, -9};
  follow.smothspeed = 0.05f;

  // Coins that spin and pickups that bob, beside the track.
  GameObject* bobber = nullptr;
  for (int i = 0; i < 6; ++i) {
    float x = -15.0f + static_cast<float>(i) * 6;
    GameObject& coin = kit::prop(b, "Coin", PrimitiveMesh::cylinder, gold, {x, 1, -2.5f}, {0.7f, 0.06f, 0.7f});
    coin.transform().set_euler_angles({90, static_cast<float>(i) * 30, 0});
    coin.add<Rotate>();
    GameObject& pickup = kit::prop(b, "Pickup", PrimitiveMesh::sphere,
                                   kit::material(b, "PickupGreen", Color::rgb(60, 200, 110)),
                                   {x + 3, 0.8f, -2.5f}, {0.5f, 0.5f, 0.5f});
    auto& bob = pickup.add<UpDownObjectC>();
    bob.moveY = 0.6f;
    if (!bobber) bobber = &pickup;
  }

  // The stand: the crowd is heard while the rider passes in front of it.
  GameObject& stand = b.object("CrowdStand");
  stand.transform().set_position({8, 0, 6});
  auto concrete = kit::material(b, "StandConcrete", Color::rgb(150, 150, 155));
  for (int row = 0; row < 3; ++row) {
    float r = static_cast<float>(row);
    kit::prop(b, "Step", PrimitiveMesh::box, concrete, {0, 0.3f + 0.6f * r, 1.2f * r}, {9, 0.6f, 1.2f}, &stand);
    for (int seat = 0; seat < 8; ++seat) {
      Color shirt = Color::rgb(60 + 23 * ((seat + row) % 8), 80 + 40 * (seat % 4), 200 - 25 * ((seat * 3 + row) % 7));
      kit::prop(b, "Fan", PrimitiveMesh::capsule, kit::material(b, "Fan" + std::to_string((seat + row) % 8), shirt),
                {-3.9f + static_cast<float>(seat) * 1.1f, 1.0f + 0.6f * r, 1.2f * r}, {0.45f, 0.45f, 0.45f}, &stand);
    }
  }
  GameObject& crowd = b.object("CrowdSound", &stand);
  auto& cheer = crowd.add<pf::AudioSource>();
  cheer.clip = "crowd";
  cheer.loop = true;
  cheer.play_on_awake = true;
  cheer.set_enabled(false);
  GameObject& zone = b.object("CrowdZone");
  zone.transform().set_position({8, 0, 0});
  auto& volume = zone.add<pf::BoxCollider>();
  volume.is_trigger = true;
  volume.size = {9, 3, 4};
  volume.center = {0, 1.5f, 0};
  zone.add<audincesound>().audiosource = &crowd;

  // A rival kept at its lane's height, and a friend that rides with a bobbing pickup.
  GameObject& rival = figure(b, "Rival", Color::rgb(40, 90, 200), {-18, 2, 1.1f});
  auto& rivalWalk = rival.add<GalleryWalker>();
  rivalWalk.walkSpeed = 1.2f;
  rivalWalk.runSpeed = 3.2f;
  GameObject& lane = kit::prop(b, "RivalLane", PrimitiveMesh::cylinder, concrete, {-19.5f, 0.03f, 1.1f},
                               {0.2f, 0.03f, 0.2f});
  GameObject& heights = b.object("RiderHeights");
  auto& keep = heights.add<EnemyyPos>();
  keep.y_Point = &lane;
  keep.Player = &rival;
  GameObject& pal = kit::prop(b, "Friend", PrimitiveMesh::sphere,
                              kit::material(b, "FriendBlue", Color::rgb(90, 180, 250)),
                              {-12, 2, -4}, {0.6f, 0.6f, 0.6f});
  auto& ride = heights.add<friendfollow>();
  ride.y_Point = bobber;
  ride.Player = &pal;

  // A watchtower that keeps its lens on the rider; its pennant stays level.
  kit::prop(b, "Watchtower", PrimitiveMesh::cylinder, concrete, {-4, 1.5f, 7}, {0.8f, 1.5f, 0.8f});
  GameObject& head = b.object("TowerHead");
  head.transform().set_position({-4, 3.4f, 7});
  head.add<Target>();
  kit::prop(b, "Housing", PrimitiveMesh::box, kit::material(b, "TowerHousing", Color::rgb(60, 60, 70)), {0, 0, 0},
            {0.9f, 0.6f, 0.9f}, &head);
  GameObject& lens = kit::prop(b, "Lens", PrimitiveMesh::cylinder,
                               kit::material(b, "TowerLens", Color::rgb(120, 220, 255)),
                               {0, 0, 0.55f}, {0.3f, 0.12f, 0.3f}, &head);
  lens.transform().set_local_euler_angles({90, 0, 0});
  GameObject& pennant = kit::prop(b, "Pennant", PrimitiveMesh::box, gold, {0, 0.8f, 0}, {0.7f, 0.35f, 0.04f}, &head);
  pennant.add<FreezeRotation>();

  // The buggy pen: a buggy driven by hold buttons and a marshal that watches it.
  GameObject& buggy = b.object("Buggy");
  buggy.transform().set_position({-6, 0.5f, -8});
  auto& mover = buggy.add<pf::CharacterController>();
  mover.radius = 0.7f;
  mover.height = 1.4f;
  auto& drive = buggy.add<MoveForwardPlayer>();
  drive.Speed = 3;
  auto tyre = kit::material(b, "BuggyTyre", Color::rgb(25, 25, 25));
  kit::prop(b, "Chassis", PrimitiveMesh::box, kit::material(b, "BuggyPaint", Color::rgb(250, 120, 20)), {0, 0.1f, 0},
            {1.2f, 0.4f, 1.8f}, &buggy);
  for (float x : {-0.65f, 0.65f})
    for (float z : {-0.6f, 0.6f}) {
      GameObject& w = kit::prop(b, "Wheel", PrimitiveMesh::cylinder, tyre, {x, -0.15f, z}, {0.5f, 0.15f, 0.5f}, &buggy);
      w.transform().set_local_euler_angles({0, 0, 90});
    }
  GameObject& marshal = figure(b, "Marshal", Color::rgb(250, 230, 40), {-1, 0, -11});
  GameObject& gaze = *marshal.find_child("Head");
  gaze.add<lookAt>().enemy = &buggy;
  kit::prop(b, "Visor", PrimitiveMesh::box, kit::material(b, "Visor", Color::rgb(20, 20, 20)), {0, 0, 0.45f},
            {0.8f, 0.3f, 0.3f}, &gaze);

  // The camera drone: a second, small view in the top right corner, flown by hold buttons.
  GameObject& drone = b.object("Drone");
  drone.transform().set_position({0, 6, -14});
  drone.transform().set_euler_angles({20, 0, 0});
  auto& lensView = drone.add<pf::Camera>();
  lensView.viewport = {0.72f, 0.66f, 0.26f, 0.3f};
  lensView.depth = 1;
  auto& fly = drone.add<CameraMove>();
  auto droneMat = kit::material(b, "DroneBody", Color::rgb(40, 40, 48));
  kit::prop(b, "DroneBody", PrimitiveMesh::box, droneMat, {0, 0, -0.7f}, {0.6f, 0.2f, 0.6f}, &drone);
  kit::prop(b, "Rotor", PrimitiveMesh::cylinder, kit::material(b, "DroneRotor", Color::rgb(200, 200, 200)),
            {0, 0.15f, -0.7f}, {1.1f, 0.02f, 0.12f}, &drone)
      .add<RotateObjectC>()
      .rotateY = 900;

  // Crates that burst, balloons that rise, a gate switched by buttons, a swaying banner.
  GameObject& crates = b.object("CrateSpawner");
  crates.transform().set_position({-10, 0, 4});
  auto& crateLoop = crates.add<GallerySpawner>();
  crateLoop.templateName = "GalleryCrate";
  crateLoop.interval = 3;
  GameObject& balloons = b.object("BalloonSpawner");
  balloons.transform().set_position({2, 0, 4});
  auto& balloonLoop = balloons.add<GallerySpawner>();
  balloonLoop.templateName = "Balloon";
  balloonLoop.interval = 4;

  auto red = kit::material(b, "GateRed", Color::rgb(220, 40, 40));
  auto green = kit::material(b, "GateGreen", Color::rgb(40, 200, 80));
  kit::prop(b, "GatePostL", PrimitiveMesh::cylinder, concrete, {12, 1, -1.8f}, {0.2f, 1, 0.2f});
  kit::prop(b, "GatePostR", PrimitiveMesh::cylinder, concrete, {12, 1, 1.8f}, {0.2f, 1, 0.2f});
  GameObject& bar = kit::prop(b, "GateBar", PrimitiveMesh::box, red, {12, 1.6f, 0}, {0.2f, 0.2f, 3.6f});
  bar.add<rotation0>();  // stands straight again each time it is shown
  GameObject& open = kit::prop(b, "GateOpenSign", PrimitiveMesh::box, green, {12, 2.4f, 0}, {0.1f, 0.5f, 1.2f});
  open.set_active(false);

  GameObject& banner = b.object("Banner");
  banner.transform().set_position({-14, 3.2f, 5});
  auto& anim = banner.add<pf::Animator>();
  anim.play("Wave");
  banner.add<GallerySwing>();
  auto& stopper = banner.add<contentanimofff>();
  kit::prop(b, "Cloth", PrimitiveMesh::box, kit::material(b, "BannerCloth", Color::rgb(130, 60, 180)), {0, -0.6f, 0},
            {3, 1.2f, 0.05f}, &banner);

  // The interface.
  GameObject& canvas = kit::canvas(b, "Canvas");
  GameObject& tip = kit::panel(b, canvas, "WelcomeTip", {640, 660}, {760, 60}, Color::rgb(10, 14, 24, 0.75f));
  kit::text(b, tip, "TipText", "Motion gallery: hold the arrows to fly the drone or drive the buggy", {640, 660}, 22);
  tip.add<HideAfterDelay>();

  GameObject& rewards = b.object("RewardPopups", &canvas);
  rewards.transform().set_position({1120, 180, 0});
  auto& popups = rewards.add<GallerySpawner>();
  popups.templateName = "PlusTwenty";
  popups.interval = 2;
  popups.parent = &canvas;

  auto hold_pad = [&](const std::string& prefix, pf::Behaviour& target, float cx) {
    const struct {
      const char* name;
      const char* label;
      float dx, dy;
      const char* press;
      const char* release;
    } keys[] = {
        {"Forward", "Fwd", 0, 50, "Pressforward", "Releaseforward"},
        {"Back", "Back", 0, -50, "PressBack", "ReleaseBack"},
        {"Left", "Left", -80, 0, "PressLeft", "ReleaseLeft"},
        {"Right", "Right", 80, 0, "PressRight", "ReleaseRight"},
    };
    kit::text(b, canvas, prefix + "Label", prefix, {cx, 190}, 24);
    for (const auto& k : keys)
      kit::button(b, canvas, prefix + k.name, k.label, {cx + k.dx, 100 + k.dy}, {76, 44})
          .bind_hold(target, k.press, k.release);
  };
  hold_pad("Drone", fly, 130);
  hold_pad("Buggy", drive, 1150);
  deco::hint_arrow(b, canvas, "BuggyHint", {960, 100}, {30, 0});

  GameObject& switches = b.object("GateSwitches");
  auto& openGate = switches.add<EnableDisableObjects>();
  openGate.EnableObjects = {&open};
  openGate.DisableObjects = {&bar};
  auto& closeGate = switches.add<EnableDisableObjects>();
  closeGate.EnableObjects = {&bar};
  closeGate.DisableObjects = {&open};
  kit::button(b, canvas, "OpenGate", "Open gate", {520, 50}, {180, 56}).bind(openGate, "Execute");
  kit::button(b, canvas, "CloseGate", "Close gate", {760, 50}, {180, 56}).bind(closeGate, "Execute");
  kit::button(b, canvas, "StopBanner", "Stop banner", {640, 120}, {200, 50}, Color::rgb(130, 60, 180))
      .bind(stopper, "contentanimation");
}

}  // namespace

PF_SCENE("MotionGallery", build_gallery);
// These names are what the code above uses to create objects: the trail, the crate's Effect and
// the three spawners. Renaming a template means changing the string in both places, and the
// compiler will not notice a mismatch.
PF_TEMPLATE("Footprint", make_footprint);
PF_TEMPLATE("CrateBurst", make_crate_burst);
PF_TEMPLATE("GalleryCrate", make_crate);
PF_TEMPLATE("Balloon", make_balloon);
PF_TEMPLATE("PlusTwenty", make_plus_twenty);
