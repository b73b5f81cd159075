// "InAppPurchase", the garage: the chosen mode's rider on a turntable in its own setting
// (a workshop for the bikes, a paddock for the horses), the rider card with its stat bars,
// price and lock, the skin panel of the mode, Play, and every dialog the purchase needs.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"
#include "riders/motion_scripts.h"
#include "scenes/front_look.h"
#include "scenes/coin_text.h"
#include "scenes/garage_models.h"
#include "scenes/looks.h"
#include "scenes/not_enough_coins.h"
#include "scenes/picture_paint.h"
#include "scenes/race/skin_materials.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec2;

// [BACKDROPS] the setting behind the turntable in each mode: a bike workshop and a horse
// paddock by its barn. Drawn only; the garage's code turns each on with its mode.

// A part of a backdrop under `env`, turned by `euler` (degrees).
GameObject& part(SceneBuilder& b, GameObject& env, const char* name, PrimitiveMesh kind,
                 const std::shared_ptr<pf::Material>& mat, pf::Vec3 at, pf::Vec3 size, pf::Vec3 euler = {}) {
  GameObject& o = kit::prop(b, name, kind, mat, at, size, &env);
  o.transform().set_local_euler_angles(euler);
  return o;
}

// The workshop's back wall: a pegboard of tools, shelves of cans, tyres, a roller door and warm
// lamps. The camera looks at it past the bike, so it all stays on the wall and the floor behind
// the turntable.
void dress_workshop(SceneBuilder& b, GameObject& env) {
  auto m = [&](const char* name, Color c, const std::string& tex = {}) { return kit::material(b, name, c, tex); };
  auto trim = m("WorkshopTrim", Color::rgb(54, 58, 76));
  auto board = m("WorkshopPegboard", Color::rgb(214, 160, 96), "GaragePegboard");
  auto steel = m("WorkshopSteel", Color::rgb(196, 202, 214));
  auto red = m("WorkshopRed", Color::rgb(226, 72, 60));
  auto shelf = m("WorkshopShelf", Color::rgb(120, 86, 60));
  auto tyre = m("WorkshopTyre", Color::rgb(34, 36, 42));
  auto hub = m("WorkshopHub", Color::rgb(150, 156, 170));
  auto door = m("WorkshopDoor", Color::rgb(170, 178, 196));
  auto slat = m("WorkshopDoorSlat", Color::rgb(130, 138, 158));
  auto lamp = kit::material(b, "WorkshopLamp", Color::rgb(255, 214, 130));
  lamp->unlit = true;
  auto shade = m("WorkshopShade", Color::rgb(60, 150, 120));
  auto stripe = m("WorkshopStripe", Color::rgb(255, 190, 60));
  const std::array<Color, 3> cans = {Color::rgb(250, 190, 40), Color::rgb(60, 140, 230), Color::rgb(80, 190, 110)};
  constexpr float kWall = 5.82f;  // just in front of the back wall
  // The camera sees the wall from the floor to about 4.4 up, behind the card, the title and
  // the buttons; what matters stands in the open middle and right.
  part(b, env, "Skirting", PrimitiveMesh::box, trim, {0, 0.45f, kWall}, {30, 0.9f, 0.1f});
  // The tool board: spanners, a hammer, pliers and rolls of tape.
  part(b, env, "ToolBoard", PrimitiveMesh::box, board, {-2.2f, 2.7f, kWall}, {3.6f, 1.5f, 0.08f});
  for (int i = 0; i < 5; ++i) {
    const float x = -3.6f + 0.32f * static_cast<float>(i), tall = 0.5f + 0.08f * static_cast<float>(i);
    part(b, env, "Spanner", PrimitiveMesh::box, steel, {x, 3.2f - tall / 2, kWall - 0.08f}, {0.1f, tall, 0.04f});
  }
  part(b, env, "HammerHandle", PrimitiveMesh::box, shelf, {-1.8f, 2.6f, kWall - 0.08f}, {0.12f, 0.9f, 0.05f}, {0, 0, 20});
  part(b, env, "HammerHead", PrimitiveMesh::box, steel, {-1.95f, 3.0f, kWall - 0.1f}, {0.42f, 0.17f, 0.1f}, {0, 0, 20});
  part(b, env, "Pliers", PrimitiveMesh::box, red, {-1.2f, 2.6f, kWall - 0.08f}, {0.14f, 0.8f, 0.05f}, {0, 0, -12});
  for (int i = 0; i < 2; ++i)
    part(b, env, "TapeRoll", PrimitiveMesh::cylinder, i ? red : steel, {-0.75f, 3.05f - 0.55f * static_cast<float>(i), kWall - 0.1f},
         {0.38f, 0.06f, 0.38f}, {90, 0, 0});
  // Shelves of cans and boxes.
  for (float y : {1.9f, 2.8f}) part(b, env, "Shelf", PrimitiveMesh::box, shelf, {1.9f, y, kWall - 0.3f}, {2.4f, 0.08f, 0.6f});
  for (int i = 0; i < 4; ++i) {
    const float x = 1.0f + 0.55f * static_cast<float>(i), y = i % 2 ? 2.8f : 1.9f;
    part(b, env, "Can", PrimitiveMesh::cylinder, m(("WorkshopCan" + std::to_string(i % 3)).c_str(), cans[static_cast<size_t>(i) % 3]),
         {x, y + 0.24f, kWall - 0.3f}, {0.3f, 0.2f, 0.3f});
    part(b, env, "Box", PrimitiveMesh::box, shelf, {x + 0.28f, (i % 2 ? 1.9f : 2.8f) + 0.2f, kWall - 0.3f}, {0.42f, 0.32f, 0.36f});
  }
  // The roller door, slats and all, in its frame.
  part(b, env, "RollerDoor", PrimitiveMesh::box, door, {5.3f, 1.8f, kWall}, {4.2f, 3.6f, 0.06f});
  for (int i = 0; i < 7; ++i)
    part(b, env, "DoorSlat", PrimitiveMesh::box, slat, {5.3f, 0.3f + 0.48f * static_cast<float>(i), kWall - 0.04f}, {4.2f, 0.07f, 0.04f});
  part(b, env, "DoorHood", PrimitiveMesh::box, trim, {5.3f, 3.8f, kWall - 0.1f}, {4.6f, 0.45f, 0.3f});
  for (float x : {3.1f, 7.5f}) part(b, env, "DoorJamb", PrimitiveMesh::box, stripe, {x, 1.9f, kWall - 0.05f}, {0.22f, 3.8f, 0.16f});
  // Tyres: a stack on the floor and one hung on the wall.
  for (int i = 0; i < 3; ++i) {
    const float y = 0.2f + 0.38f * static_cast<float>(i);
    part(b, env, "Tyre", PrimitiveMesh::cylinder, tyre, {2.9f + 0.05f * static_cast<float>(i), y, 4.8f}, {1.5f, 0.18f, 1.5f});
  }
  part(b, env, "TyreHub", PrimitiveMesh::cylinder, hub, {3.0f, 1.0f, 4.8f}, {0.7f, 0.03f, 0.7f});
  part(b, env, "Tyre", PrimitiveMesh::cylinder, tyre, {-3.3f, 1.45f, kWall - 0.2f}, {1.3f, 0.16f, 1.3f}, {90, 0, 0});
  part(b, env, "TyreHub", PrimitiveMesh::cylinder, hub, {-3.3f, 1.45f, kWall - 0.3f}, {0.6f, 0.1f, 0.6f}, {90, 0, 0});
  // Warm lamps on the wall.
  for (float x : {-6.2f, 3.3f}) {
    part(b, env, "LampArm", PrimitiveMesh::box, trim, {x, 3.85f, kWall - 0.15f}, {0.12f, 0.5f, 0.3f});
    part(b, env, "LampShade", PrimitiveMesh::sphere, shade, {x, 3.6f, kWall - 0.3f}, {0.9f, 0.42f, 0.6f});
    part(b, env, "LampBulb", PrimitiveMesh::sphere, lamp, {x, 3.43f, kWall - 0.3f}, {0.42f, 0.3f, 0.42f});
  }
}

// The paddock: the barn's wall with its cross-braced door and loft, a lamp, bales of hay, and
// the sky over green hills at both sides of it.
void dress_paddock(SceneBuilder& b, GameObject& env) {
  auto m = [&](const char* name, Color c) { return kit::material(b, name, c); };
  auto white = m("PaddockTrim", Color::rgb(244, 240, 228));
  auto door = m("PaddockDoor", Color::rgb(132, 48, 38));
  auto loft = m("PaddockLoft", Color::rgb(60, 36, 30));
  auto hay = m("PaddockHay", Color::rgb(232, 196, 104));
  auto hay_end = m("PaddockHayEnd", Color::rgb(210, 170, 84));
  auto hill = m("PaddockHill", Color::rgb(110, 170, 84));
  auto hill_far = m("PaddockHillFar", Color::rgb(136, 184, 120));
  auto sky = kit::material(b, "PaddockSky", Color::rgb(150, 200, 244));
  sky->unlit = true;
  auto cloud = kit::material(b, "PaddockCloud", Color::rgb(252, 252, 255));
  cloud->unlit = true;
  auto lamp = kit::material(b, "PaddockLamp", Color::rgb(255, 220, 140));
  lamp->unlit = true;
  constexpr float kWall = 7.72f;  // just in front of the barn's wall
  // The sky and its hills behind everything, clouds drifting over them.
  part(b, env, "PaddockSkyWall", PrimitiveMesh::box, sky, {0, 6, 16}, {70, 24, 0.2f});
  for (float x : {-16.0f, -9.0f, 10.0f, 17.0f})
    part(b, env, "Hill", PrimitiveMesh::sphere, x < 0 ? hill_far : hill, {x, -1, 13.5f}, {14, 7 + 0.2f * std::fabs(x), 4});
  const pf::Vec3 puffs[] = {{-11, 6.2f, 15}, {-9.6f, 6.6f, 15}, {-8.4f, 6.1f, 15}, {9.5f, 5.6f, 15}, {11, 6.1f, 15}, {12.2f, 5.5f, 15}};
  for (const pf::Vec3& c : puffs) part(b, env, "Cloud", PrimitiveMesh::sphere, cloud, c, {2.6f, 1.5f, 0.6f});
  // Trim round the wall's edges and the eaves.
  for (float x : {-7.0f, 7.0f}) part(b, env, "BarnCorner", PrimitiveMesh::box, white, {x, 2.5f, kWall}, {0.35f, 5, 0.2f});
  part(b, env, "BarnEaves", PrimitiveMesh::box, white, {0, 4.9f, kWall}, {14.4f, 0.3f, 0.3f});
  // The door, braced with a white cross, and a loft window above it.
  part(b, env, "BarnDoor", PrimitiveMesh::box, door, {3.6f, 1.7f, kWall}, {3.2f, 3.4f, 0.08f});
  for (float y : {0.05f, 3.35f}) part(b, env, "DoorRail", PrimitiveMesh::box, white, {3.6f, y + 0.1f, kWall - 0.06f}, {3.4f, 0.22f, 0.08f});
  for (float x : {2.0f, 5.2f}) part(b, env, "DoorStile", PrimitiveMesh::box, white, {x, 1.7f, kWall - 0.06f}, {0.22f, 3.4f, 0.08f});
  for (float a : {-45.0f, 45.0f})
    part(b, env, "DoorBrace", PrimitiveMesh::box, white, {3.6f, 1.7f, kWall - 0.08f}, {4.2f, 0.2f, 0.06f}, {0, 0, a});
  part(b, env, "LoftWindow", PrimitiveMesh::box, loft, {-4.6f, 3.9f, kWall}, {1.8f, 1.2f, 0.08f});
  part(b, env, "LoftFrame", PrimitiveMesh::box, white, {-4.6f, 3.9f, kWall + 0.02f}, {2.1f, 1.5f, 0.04f});
  part(b, env, "LoftHay", PrimitiveMesh::box, hay, {-4.6f, 3.45f, kWall - 0.06f}, {1.7f, 0.3f, 0.1f});
  part(b, env, "BarnLamp", PrimitiveMesh::sphere, lamp, {6.0f, 2.7f, kWall - 0.2f}, {0.4f, 0.5f, 0.4f});
  part(b, env, "LampBracket", PrimitiveMesh::box, loft, {6.0f, 3.05f, kWall - 0.1f}, {0.1f, 0.3f, 0.25f});
  // Hay: round bales on their sides by the wall, square ones stacked by the door.
  for (float x : {-5.6f, -3.8f}) {
    part(b, env, "RoundBale", PrimitiveMesh::cylinder, hay, {x, 0.75f, 6.6f}, {1.5f, 0.6f, 1.5f}, {0, 0, 90});
    part(b, env, "BaleEnd", PrimitiveMesh::cylinder, hay_end, {x - 0.61f, 0.75f, 6.6f}, {1.3f, 0.02f, 1.3f}, {0, 0, 90});
  }
  const pf::Vec3 squares[] = {{6.0f, 0.35f, 6.4f}, {6.0f, 0.35f, 5.6f}, {6.0f, 1.05f, 6.0f}};
  for (const pf::Vec3& c : squares) part(b, env, "HayBale", PrimitiveMesh::box, hay, c, {1.4f, 0.7f, 0.8f});
}


// The backdrops' pictures, painted once for the engine: barn planks and a workshop's pegboard.
void paint_backdrop_pictures(pf::TextureLibrary& lib) {
  if (!lib.find("GaragePlanks"))
    lib.add("GaragePlanks", paint::pixels(256, 64, [](int x, int y) {
              // Upright boards with dark seams and a little grain, a lighter rail across the middle.
              const int board = x % 16;
              float shade = 1 - 0.06f * static_cast<float>((x / 16 * 7) % 5) / 4;
              if (board == 0) shade = 0.62f;
              if ((x * 13 + y * 5) % 23 == 0) shade -= 0.05f;
              if (y >= 30 && y <= 34) shade = y == 30 || y == 34 ? 0.7f : 1.08f;
              return Color{std::min(1.0f, shade), std::min(1.0f, shade), std::min(1.0f, shade), 1};
            }));
  if (!lib.find("GaragePegboard"))
    lib.add("GaragePegboard", paint::pixels(128, 64, [](int x, int y) {
              const bool hole = x % 8 == 4 && y % 8 == 4;
              const float v = hole ? 0.55f : 1;
              return Color{v, v, v, 1};
            }));
}

GameObject& build_workshop(SceneBuilder& b) {
  GameObject& env = b.object("BikeEnvironment");
  auto floor = kit::material(b, "WorkshopFloor", Color::rgb(52, 56, 70));
  auto wall = kit::material(b, "WorkshopWall", Color::rgb(74, 80, 102));
  auto stripe = kit::material(b, "WorkshopStripe", Color::rgb(255, 190, 60));
  auto plate = kit::material(b, "WorkshopPlate", Color::rgb(150, 154, 170));
  kit::prop(b, "Floor", PrimitiveMesh::plane, floor, {0, 0, 4}, {3, 1, 3}, &env);
  kit::prop(b, "BackWall", PrimitiveMesh::box, wall, {0, 3, 6}, {30, 6, 0.3f}, &env);
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
    kit::prop(b, "Stripe", PrimitiveMesh::box, stripe, {x, 0.02f, 3}, {1.2f, 0.02f, 0.2f}, &env);
  kit::prop(b, "Turntable", PrimitiveMesh::cylinder, plate, {0, 0.05f, 0}, {3.4f, 0.05f, 3.4f}, &env);
  dress_workshop(b, env);
  env.set_active(false);
  return env;
}

GameObject& build_paddock(SceneBuilder& b) {
  GameObject& env = b.object("HorseEnvironment");
  auto grass = kit::material(b, "PaddockGrass", Color::rgb(96, 150, 70));
  auto rail = kit::material(b, "PaddockRail", Color::rgb(230, 225, 210));
  auto barn = kit::material(b, "PaddockBarn", Color::rgb(160, 60, 45), "GaragePlanks");
  auto straw = kit::material(b, "PaddockStraw", Color::rgb(220, 190, 110));
  kit::prop(b, "Grass", PrimitiveMesh::plane, grass, {0, 0, 4}, {4, 1, 4}, &env);
  kit::prop(b, "Barn", PrimitiveMesh::box, barn, {0, 2.5f, 8}, {14, 5, 0.5f}, &env);
  for (float y : {0.6f, 1.1f}) kit::prop(b, "Rail", PrimitiveMesh::box, rail, {0, y, 4.5f}, {14, 0.1f, 0.1f}, &env);
  for (float x = -7; x <= 7; x += 2) kit::prop(b, "Post", PrimitiveMesh::box, rail, {x, 0.65f, 4.5f}, {0.15f, 1.3f, 0.15f}, &env);
  kit::prop(b, "Straw", PrimitiveMesh::cylinder, straw, {0, 0.04f, 0}, {3.6f, 0.04f, 3.6f}, &env);
  dress_paddock(b, env);
  env.set_active(false);
  return env;
}

// The models on a slow turntable: one object that turns, the riders of both modes under it.
struct Models {
  // Position i in these lists and in the arrays below belongs to the same rider: bikes[1] wears
  // suits[1], and horses[1] has coats[1].
  std::vector<pf::ObjRef> bikes, horses;
  std::array<GameObject*, 3> suits{}, coats{};
};

Models build_models(SceneBuilder& b) {
  GameObject& spin = b.object("Turn");
  spin.transform().set_position({0, 0.1f, 0});
  spin.transform().set_euler_angles({0, 200, 0});
  spin.add<RotateObjectC>().rotateY = 14;
  Models m;
  const std::array<Color, 3> paints = {Color::rgb(220, 50, 45), Color::rgb(40, 110, 230), Color::rgb(250, 190, 30)};
  const std::array<Color, 3> manes = {Color::rgb(50, 30, 20), Color::rgb(20, 18, 20), Color::rgb(170, 160, 150)};
  // Every rider opens in the default look, as in the race.
  auto suit = skin_materials::find(b.engine(), skin_materials::bike(0));
  auto coat = skin_materials::find(b.engine(), skin_materials::horse(0));
  for (size_t i = 0; i < 3; ++i) {
    garage::Model bike = garage::bike_with_rider(b, "Bike" + std::to_string(i), static_cast<int>(i), paints[i], suit, &spin);
    bike.root->set_active(false);
    m.bikes.push_back(bike.root);
    m.suits[i] = bike.skin;
    garage::Model horse = garage::horse_with_rider(b, "Horse" + std::to_string(i), static_cast<int>(i), coat, manes[i], &spin);
    horse.root->transform().set_local_position({-0.1f, 0, 0});
    horse.root->set_active(false);
    m.horses.push_back(horse.root);
    m.coats[i] = horse.skin;
  }
  return m;
}

// A skin swatch: a rounded chip showing the skin's own picture (what the race dresses the rider
// in) with its selection ring and, below, its buy button (a price with a coin).
struct Swatch {
  pf::Button* chip;
  GameObject* ring;
  // Null when the skin has no price, so check it before use.
  GameObject* buy;
};

Swatch swatch(SceneBuilder& b, GameObject& parent, const std::string& name, const pf::Material& skin, Vec2 pos,
              int price) {
  pf::Button& chip = look::button(b, parent, name, {}, pos, {64, 64}, skin.color);
  pf::Image& face = *chip.object().get<pf::Image>();
  face.sprite = skin.main_texture;
  face.shape.corner_radius = 32;
  pf::Image& ring = kit::image(b, parent, name + "Ring", pos, {82, 82}, Color{0, 0, 0, 0});
  ring.shape.corner_radius = 41;
  ring.shape.outline_width = 4;
  ring.shape.outline_color = look::kGold;
  GameObject* buy = nullptr;
  if (price > 0) {
    pf::Button& btn = look::button(b, parent, name + "Buy", {}, {pos.x, pos.y - 70}, {86, 40}, look::kPrimary);
    look::price(b, btn.object(), "Price", scenes::coin_text(price), {pos.x + 2, pos.y - 70}, 22);
    btn.object().find_child("Price")->find_child("Amount")->get<pf::Text>()->color = look::kInk;
    buy = &btn.object();
    buy->set_active(false);
  }
  ring.object().set_active(false);
  return {&chip, &ring.object(), buy};
}

struct SkinPanel {
  GameObject* panel;
  std::vector<Swatch> swatches;
};

SkinPanel skin_panel(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& heading,
                     const std::vector<std::shared_ptr<pf::Material>>& skins, const std::vector<int>& prices) {
  // Between the rider card and Play, left-aligned.
  const float spacing = 92, width = spacing * static_cast<float>(skins.size()) + 40, left = 380;
  GameObject& panel = look::panel(b, parent, name, {left + width / 2, 120}, {width, 196}).object();
  look::label(b, panel, "Heading", heading, {left + width / 2, 194}, look::kLabel, look::kInkDim);
  SkinPanel out{&panel, {}};
  for (size_t i = 0; i < skins.size(); ++i) {
    float x = left + 20 + spacing / 2 + spacing * static_cast<float>(i);
    out.swatches.push_back(swatch(b, panel, name + std::to_string(i), *skins[i], {x, 134}, prices[i]));
  }
  out.swatches[0].ring->set_active(true);  // the default look is the one chosen when the garage opens
  return out;
}

// A canvas drawn only while its dialog is up, with a dim layer, a panel and a heading.
GameObject& dialog_canvas(SceneBuilder& b, const std::string& name, int order, pf::Vec2 size, const std::string& heading,
                          GameObject*& panel) {
  // The canvas object stays active and only its Canvas component is switched off, which is why the
  // garage receives Canvas pointers for these dialogs. The new dialog panel is handed back through
  // the panel argument, for the caller to fill.
  GameObject& canvas = kit::canvas(b, name, order);
  canvas.get<pf::Canvas>()->navigable = true;
  canvas.get<pf::Canvas>()->enabled = false;
  panel = &look::dialog(b, canvas, "Dialog", size, heading);
  return canvas;
}

// Gold stars thrown out over the rider on a purchase, above every dialog (drawn only).
void build_purchase_burst(SceneBuilder& b, gameplay& gp) {
  GameObject& canvas = kit::canvas(b, "PurchaseBurst", 14);
  GameObject& at = b.object("Flourishes", &canvas);
  at.transform().set_position({640, 400, 0});
  auto& layer = at.add<pf::Flourishes>();
  layer.burst_sprite = look::kStar;
  layer.burst_color = look::kGold;
  layer.burst_size = 44;
  gp.flourish = &layer;
}

void build_garage(SceneBuilder& b) {
  look::make_pictures(b.engine());
  looks::light_scene(b, "Garage");
  GameObject& cam = b.object("GarageCam");
  cam.add<pf::Camera>().field_of_view = 40;
  cam.transform().set_position({-0.6f, 2.4f, -6.6f});
  cam.transform().look_at({-0.6f, 1.0f, 0});

  paint_backdrop_pictures(b.engine().textures());
  GameObject& workshop = build_workshop(b);
  GameObject& paddock = build_paddock(b);
  Models models = build_models(b);

  // The garage and its click source on one object: the garage sets that source's volume.
  GameObject& manager = b.object("Garage");
  manager.add<pf::AudioSource>().clip = "click";
  auto& gp = manager.add<gameplay>();
  gp.bikes = models.bikes;
  gp.Horses = models.horses;
  gp.environment = {&workshop, &paddock};
  gp.background = {look::kBackdropBike, look::kBackdropHorse};
  gp.B1 = models.suits[0], gp.B2 = models.suits[1], gp.B3 = models.suits[2];
  gp.H1 = models.coats[0], gp.H2 = models.coats[1], gp.H3 = models.coats[2];
  gp.playerSelectAnimName = {"Select", "Select", "Select"};

  // Skins: the materials the race dresses its riders in, so the garage shows what the race will.
  std::vector<std::shared_ptr<pf::Material>> bike_mats, horse_mats;
  for (int i = 0; i < skin_materials::kBikeSkins; ++i)
    bike_mats.push_back(skin_materials::find(b.engine(), skin_materials::bike(i)));
  for (int i = 0; i < skin_materials::kHorseSkins; ++i)
    horse_mats.push_back(skin_materials::find(b.engine(), skin_materials::horse(i)));
  gp.DefaultMaterialBike = bike_mats[0];
  gp.BikeM1 = bike_mats[1], gp.BikeM2 = bike_mats[2], gp.BikeM3 = bike_mats[3], gp.BikeM4 = bike_mats[4],
  gp.BikeM5 = bike_mats[5];
  gp.DefaultMaterialHorse = horse_mats[0];
  gp.M1 = horse_mats[1], gp.M2 = horse_mats[2], gp.M3 = horse_mats[3];

  // ---- the main canvas ----
  GameObject& main = kit::canvas(b, "MainCanvas", 0);
  main.get<pf::Canvas>()->navigable = true;
  gp.maincanvas = main.get<pf::Canvas>();
  // Its first child shows the mode's backdrop picture: the rider card's face.
  pf::Image& card = look::panel(b, main, "RiderCard", {196, 330}, {332, 400});
  card.color = Color::white();
  look::label(b, card.object(), "Heading", "RIDER", {196, 496}, look::kHeading);
  gp.HealthFiller = &look::stat_bar(b, card.object(), "HealthFiller", "HEALTH", {240, 420}, 180, Color::rgb(232, 80, 90));
  gp.SpeedFiller = &look::stat_bar(b, card.object(), "SpeedFiller", "SPEED", {240, 370}, 180, Color::rgb(255, 160, 50));
  gp.AttackFiller = &look::stat_bar(b, card.object(), "AttackFiller", "ATTACK", {240, 320}, 180, Color::rgb(90, 170, 250));
  gp.DefenceFiller = &look::stat_bar(b, card.object(), "DefenceFiller", "DEFENCE", {240, 270}, 180, Color::rgb(80, 210, 130));

  // The price tag with its unlock hint, on the card.
  GameObject& tag = look::panel(b, card.object(), "PriceTag", {196, 186}, {292, 118}, look::kWell, 16).object();
  gp.carprice = &look::price(b, tag, "Price", "2,000", {196, 212}, look::kButton);
  gp.PlayerLevel = &look::body(b, tag, "Hint", "", {196, 160}, {270, 50}, look::kSmall);
  tag.set_active(false);
  gp.prices = &tag;

  look::title(b, main, "Title", "GARAGE", {640, 660}, look::kHeading + 12);
  gp.score = &look::coin_counter(b, main, "CoinPanel", {1150, 666});
  pf::Button& home = look::icon_button(b, main, "Home", look::kHome, {70, 662}, 70);
  home.bind(gp, "homefunction");

  // What Play hides: the controls of the card and the roster.
  GameObject& panel = b.object("MainPanel", &main);
  gp.MainPanel = &panel;
  look::icon_button(b, panel, "Back", look::kBack, {440, 380}, 84).bind(gp, "backteam");
  look::icon_button(b, panel, "Next", look::kNext, {840, 380}, 84).bind(gp, "nextteam");
  pf::Image& lock = kit::image(b, panel, "Lock", {640, 520}, {84, 84}, look::kInk, look::kLock);
  lock.object().set_active(false);
  gp.Lock = &lock.object();
  pf::Button& buy = look::button(b, panel, "Buy", "BUY", {1110, 96}, {270, 92}, look::kPrimary, look::kCoin);
  buy.bind(gp, "bikeselect");
  buy.object().find_child("Icon")->get<pf::Image>()->color = Color::white();
  buy.object().set_active(false);
  gp.buy = &buy.object();
  pf::Button& play = look::button(b, panel, "Play", "PLAY", {1110, 96}, {270, 92}, look::kGo, look::kPlay);
  play.bind(gp, "playlevel");
  gp.play = &play.object();

  // The skin panels of both modes; the garage shows the one of the mode.
  SkinPanel bikes = skin_panel(b, panel, "BikeSkins", "RIDER SUITS", bike_mats, {0, 200, 400, 600, 800, 1000});
  SkinPanel horses = skin_panel(b, panel, "HorseSkins", "HORSE COATS", horse_mats, {0, 200, 400, 600});
  gp.BikeBuyPanel = bikes.panel;
  gp.HorseBuyPanel = horses.panel;
  const std::array<const char*, 6> bike_ops = {"BikeHelmatDefault", "BikeHalmet1", "BikeHalmet2",
                                               "BikeHalmet3",       "BikeHalmet4", "BikeHalmet5"};
  std::array<pf::ObjRef*, 6> bike_rings = {&gp.BRingDefault, &gp.BRing1, &gp.BRing2, &gp.BRing3, &gp.BRing4, &gp.BRing5};
  std::array<pf::ObjRef*, 6> bike_buys = {nullptr, &gp.BikeBuy1, &gp.BikeBuy2, &gp.BikeBuy3, &gp.BikeBuy4, &gp.BikeBuy5};
  for (size_t i = 0; i < 6; ++i) {
    bikes.swatches[i].chip->bind(gp, "Play_ButtonClickSound").bind(gp, bike_ops[i]);
    *bike_rings[i] = bikes.swatches[i].ring;
    if (bike_buys[i]) {
      *bike_buys[i] = bikes.swatches[i].buy;
      bikes.swatches[i].buy->get<pf::Button>()->bind(gp, "BuyBikeHelmat1");
    }
  }
  const std::array<const char*, 4> horse_ops = {"Horsedefault", "Horse1", "Horse2", "Horse3"};
  std::array<pf::ObjRef*, 4> horse_rings = {&gp.HRingDefault, &gp.HRing1, &gp.HRing2, &gp.HRing3};
  std::array<pf::ObjRef*, 4> horse_buys = {nullptr, &gp.Buy1, &gp.Buy2, &gp.Buy3};
  for (size_t i = 0; i < 4; ++i) {
    horses.swatches[i].chip->bind(gp, "Play_ButtonClickSound").bind(gp, horse_ops[i]);
    *horse_rings[i] = horses.swatches[i].ring;
    if (horse_buys[i]) {
      *horse_buys[i] = horses.swatches[i].buy;
      horses.swatches[i].buy->get<pf::Button>()->bind(gp, "BuyHorseHelmat1");
    }
  }
  main.add<pf::BackAction>().bind(gp, "homefunction");

  // ---- dialogs ----
  GameObject* d = nullptr;
  GameObject& buycar = dialog_canvas(b, "BuyRider", 10, {600, 330}, "BUY THIS RIDER?", d);
  look::body(b, *d, "Line", "The rider is yours for good.", {640, 380}, {520, 36}, look::kBody, look::kInk);
  look::button(b, *d, "Confirm", "BUY", {760, 270}, {220, 76}, look::kGo, look::kCheck).bind(gp, "BUYCAR");
  look::button(b, *d, "Cancel", "NOT NOW", {520, 270}, {220, 76}, look::kQuiet).bind(gp, "DNTBUYCAR");
  buycar.add<pf::BackAction>().bind(gp, "DNTBUYCAR");
  gp.buycar = buycar.get<pf::Canvas>();

  // The same dialog for a rider and for a skin, each with the coin video.
  scenes::NotEnoughCoins rider = scenes::build_not_enough_coins(b, "NotEnoughForRider", 11, gameplay::kCoinsPerVideo,
                                                                gp, "videowatching", "PopUpOk");
  gp.notavail = rider.canvas->get<pf::Canvas>();
  gp.notavailCoinButton = &rider.video->object();
  gp.notavailCoinsTimer = rider.timer;
  gp.notavailBalance = rider.balance;
  scenes::NotEnoughCoins skin = scenes::build_not_enough_coins(b, "NotEnoughCoins", 12, gameplay::kCoinsPerVideo, gp,
                                                               "videowatching", "OK");
  gp.notEnoughscr = skin.canvas->get<pf::Canvas>();
  gp.sore1 = skin.balance;
  gp.CoinButton = &skin.video->object();
  gp.coinstimer = skin.timer;

  // The skin confirmations are shown and hidden as objects; closing them is the scene's.
  GameObject& skins = kit::canvas(b, "SkinDialogs", 13);
  skins.get<pf::Canvas>()->navigable = true;
  auto confirm = [&](const std::string& name, const std::string& heading, const char* op) -> GameObject& {
    GameObject& group = b.object(name, &skins);
    GameObject& dlg = look::dialog(b, group, "Dialog", {600, 330}, heading);
    look::body(b, dlg, "Line", "Wear it in every race from now on.", {640, 380}, {520, 36}, look::kBody, look::kInk);
    look::button(b, dlg, "Confirm", "UNLOCK", {760, 270}, {220, 76}, look::kGo, look::kCheck).bind(gp, op);
    pf::Button& no = look::button(b, dlg, "Cancel", "NOT NOW", {520, 270}, {220, 76}, look::kQuiet);
    auto& hide = group.add<EnableDisableObjects>();
    hide.DisableObjects = {&group};
    no.bind(gp, "Play_ButtonClickSound").bind(hide, "Execute");
    group.add<pf::BackAction>().bind(hide, "Execute");
    group.set_active(false);
    return group;
  };
  gp.PurchaseSure = &confirm("PurchaseSure", "UNLOCK THIS SUIT?", "BUyHelmat");
  gp.HorseHelmatUnlockPanel = &confirm("HorseHelmatUnlockPanel", "UNLOCK THIS COAT?", "BUyHorseHelmat");
  build_purchase_burst(b, gp);
}

}  // namespace

PF_SCENE("InAppPurchase", build_garage);
