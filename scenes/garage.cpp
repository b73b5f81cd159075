// "InAppPurchase", the garage: the chosen mode's rider on a turntable in its own setting
// (a workshop for the bikes, a paddock for the horses), the rider card with its stat bars,
// price and lock, the skin panel of the mode, Play, and every dialog the purchase needs.
#include <array>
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
#include "scenes/race/skin_materials.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec2;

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
  env.set_active(false);
  return env;
}

GameObject& build_paddock(SceneBuilder& b) {
  GameObject& env = b.object("HorseEnvironment");
  auto grass = kit::material(b, "PaddockGrass", Color::rgb(96, 150, 70));
  auto rail = kit::material(b, "PaddockRail", Color::rgb(230, 225, 210));
  auto barn = kit::material(b, "PaddockBarn", Color::rgb(160, 60, 45));
  auto straw = kit::material(b, "PaddockStraw", Color::rgb(220, 190, 110));
  kit::prop(b, "Grass", PrimitiveMesh::plane, grass, {0, 0, 4}, {4, 1, 4}, &env);
  kit::prop(b, "Barn", PrimitiveMesh::box, barn, {0, 2.5f, 8}, {14, 5, 0.5f}, &env);
  for (float y : {0.6f, 1.1f}) kit::prop(b, "Rail", PrimitiveMesh::box, rail, {0, y, 4.5f}, {14, 0.1f, 0.1f}, &env);
  for (float x = -7; x <= 7; x += 2) kit::prop(b, "Post", PrimitiveMesh::box, rail, {x, 0.65f, 4.5f}, {0.15f, 1.3f, 0.15f}, &env);
  kit::prop(b, "Straw", PrimitiveMesh::cylinder, straw, {0, 0.04f, 0}, {3.6f, 0.04f, 3.6f}, &env);
  env.set_active(false);
  return env;
}

// The models on a slow turntable: one object that turns, the riders of both modes under it.
struct Models {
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
