#include "scenes/modes_panel.h"

#include "frontend/modes.h"
#include "rewards/video_coins.h"
#include "riders/motion_scripts.h"
#include "scenes/front_look.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;

// A mode card: a picture, the mode's name and a one-line promise; the whole card is the button.
pf::Button& mode_card(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& title,
                      const std::string& line, const std::string& picture, const std::string& figure, Vec2 pos,
                      Color accent) {
  pf::Button& card = look::button(b, parent, name, {}, pos, {330, 340}, look::kPanel);
  pf::Image& bg = *card.object().get<pf::Image>();
  bg.shape.corner_radius = 24;
  bg.shape.outline_color = accent;
  bg.shape.outline_width = 3;
  pf::Image& pic = kit::image(b, card.object(), "Picture", {pos.x, pos.y + 50}, {290, 200}, Color::white(), picture);
  pic.shape.corner_radius = 16;
  // The mode's figure in silhouette against the scenery, with a soft shade under it.
  kit::image(b, card.object(), "Shade", {pos.x + 4, pos.y + 34}, {176, 176}, Color{0, 0, 0, 0.35f}, figure);
  kit::image(b, card.object(), "Figure", {pos.x, pos.y + 40}, {176, 176}, Color::rgb(20, 22, 36), figure);
  look::label(b, card.object(), "Name", title, {pos.x, pos.y - 95}, look::kHeading, look::kInk);
  look::body(b, card.object(), "Line", line, {pos.x, pos.y - 138}, {300, 30}, look::kSmall);
  return card;
}

}  // namespace

ModePanel build_mode_panel(SceneBuilder& b, mainmenu& menu) {
  look::make_pictures(b.engine());
  art::add_logo_textures(b.engine());
  GameObject& canvas = kit::canvas(b, "ModePanel", 5);
  canvas.get<pf::Canvas>()->navigable = true;
  kit::image(b, canvas, "Dim", {640, 360}, {1280, 720}, look::kDim);
  look::panel(b, canvas, "Sheet", {640, 350}, {1060, 600});
  look::title(b, canvas, "Heading", "CHOOSE YOUR RIDE", {640, 598}, look::kHeading + 8);
  pf::Text& coins = look::coin_counter(b, canvas, "CoinPanel", {1150, 666});

  mode_card(b, canvas, "BikeMode", "BIKE MODE", "Twenty races on two wheels", look::kCardCity, look::kBike, {410, 370},
            look::kPrimary)
      .bind(menu, "Player1");
  mode_card(b, canvas, "HorseMode", "HORSE MODE", "Twenty races in the saddle", look::kCardMeadow, look::kHorse, {870, 370},
            look::kGo)
      .bind(menu, "Player2");

  // The free ride: its own small panel; a lock covers the choice until it is earned, and
  // being a button itself it takes the tap.
  auto& modes = canvas.add<Modes>();
  pf::Button& free = look::button(b, canvas, "FreeRide", "FREE RIDE", {640, 118}, {300, 72}, look::kCalm, look::kPlay);
  free.bind(modes, "showCnvFreeMode");
  pf::Button& lock = look::button(b, canvas, "FreeRideLock", "LEVEL 10 UNLOCKS", {640, 118}, {300, 72},
                                  Color::rgb(40, 44, 66), look::kLock);
  lock.object().find_child("Label")->get<pf::Text>()->font_size = 26;
  lock.pressed_color = pf::Color::white();  // it does nothing, so it does not look pressed

  GameObject& free_panel = look::panel(b, canvas, "FreeModePanel", {640, 360}, {620, 330}).object();
  look::label(b, free_panel, "Heading", "FREE RIDE", {640, 470}, look::kHeading);
  look::body(b, free_panel, "Line", "Ride the level you reached, straight away.", {640, 410}, {560, 36},
             look::kBody, look::kInk);
  look::button(b, free_panel, "Ride", "RIDE", {830, 290}, {180, 76}, look::kGo, look::kPlay)
      .bind(modes, "playFreeMode");
  // Or pick any reached level: the video hook beside Modes opens the level select.
  canvas.add<watchvideo>();
  look::button(b, free_panel, "Levels", "LEVELS", {640, 290}, {180, 76}, look::kCalm).bind(modes, "watchVideo");
  look::button(b, free_panel, "Close", "CLOSE", {450, 290}, {180, 76}, look::kQuiet).bind(modes, "hideCnvFreeMode");
  free_panel.add<pf::BackAction>().bind(modes, "hideCnvFreeMode");
  free_panel.set_active(false);
  modes.CnvFreeMode = &free_panel;
  modes.lockImage = &lock.object();

  // Close: back to the menu's own screen.
  pf::Button& close = look::icon_button(b, canvas, "Close", look::kBack, {150, 598}, 70);
  auto& hide = close.object().add<EnableDisableObjects>();
  hide.DisableObjects = {&canvas};
  close.bind(menu, "Play_ButtonClickSound").bind(hide, "Execute");
  canvas.add<pf::BackAction>().bind(menu, "Play_ButtonClickSound").bind(hide, "Execute");
  return {&canvas, &coins};
}
