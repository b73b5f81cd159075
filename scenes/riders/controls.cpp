// The riders' on-screen controls, in the game's look: round buttons with white icons (the
// same pictures the tutorial pages teach), gauges as rounded bars on dark wells. Both canvases
// sit above the race display and start hidden; the level manager shows the one of the mode.
#include <string>

#include "platform/standins/motorbike.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"
#include "riders/horse_control.h"
#include "scenes/front_look.h"
#include "scenes/race/race_pictures.h"
#include "scenes/riders/riders.h"
#include "scenes/scene_kit.h"

namespace riders {

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;
namespace pics = race_pictures;

// Steering stays see-through so the road shows beneath the thumbs.
const Color kSteer = Color::rgb(27, 32, 52, 0.78f);

// A round button with an icon, held by a finger.
pf::Button& round_button(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& icon,
                         Vec2 at, float size, Color face) {
  pf::Button& btn = look::icon_button(b, parent, name, icon, at, size, face);
  pf::Image& ic = *btn.object().find_child("Icon")->get<pf::Image>();
  ic.size = {size * 0.46f, size * 0.46f};
  return btn;
}

pf::Image& gauge(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& icon, Vec2 at,
                 Color fill) {
  pf::Image& back = look::panel(b, parent, name + "Back", at, {250, 30}, look::kWell, 15);
  back.shape.shadow_softness = 12;
  back.shape.shadow_offset = {0, -4};
  kit::image(b, back.object(), name + "Icon", {at.x - 152, at.y}, {34, 34}, fill, icon);
  pf::Image& bar = kit::image(b, back.object(), name, at, {238, 18}, fill);
  bar.shape.corner_radius = 9;
  bar.fill_method = pf::FillMethod::horizontal;
  return bar;
}

}  // namespace

pf::GameObject& build_bike_controls(pf::SceneBuilder& b, std::string name) {
  pics::make(b.engine());
  GameObject& canvas = kit::canvas(b, std::move(name), 6);
  auto& pad = canvas.add<pf::MotorbikeControls>();
  round_button(b, canvas, "Left", look::kBack, {110, 120}, 150, kSteer).bind_hold(pad, "PressLeft", "ReleaseLeft");
  round_button(b, canvas, "Right", look::kNext, {280, 120}, 150, kSteer).bind_hold(pad, "PressRight", "ReleaseRight");
  round_button(b, canvas, "Brake", pics::kBrake, {1000, 100}, 140, look::kDanger)
      .bind_hold(pad, "PressBrake", "ReleaseBrake");
  round_button(b, canvas, "Accelerate", pics::kThrottle, {1165, 150}, 180, look::kGo)
      .bind_hold(pad, "PressAccelerate", "ReleaseAccelerate");
  canvas.set_active(false);
  return canvas;
}

HorseControls build_horse_controls(pf::SceneBuilder& b, const HorsePlayer& player) {
  pics::make(b.engine());
  HorseControls out;
  GameObject& canvas = kit::canvas(b, "HorseControllsUI", 6);
  out.canvas = &canvas;
  auto* horse = player.player ? player.player->get<HorseControll>() : nullptr;

  GameObject& turns = b.object("LeftRightButton", &canvas);
  out.left_right = &turns;
  pf::Button& left = round_button(b, turns, "Left", look::kBack, {110, 120}, 150, kSteer);
  pf::Button& right = round_button(b, turns, "Right", look::kNext, {280, 120}, 150, kSteer);
  pf::Button& sprint = round_button(b, canvas, "Sprint", pics::kSprint, {1000, 100}, 140, look::kPrimary);
  if (horse) {
    // Keys and a controller hold these buttons as a thumb does (the window maps Shift and the
    // shoulder buttons to "Sprint", the d-pad to the arrows, the stick to "StickLeft/Right").
    left.bind_hold(*horse, "LeftTurnTrue", "LeftTurnFalse").held_by({"Left", "A", "StickLeft"});
    right.bind_hold(*horse, "RightTurnTrue", "RightTurnFalse").held_by({"Right", "D", "StickRight"});
    sprint.bind_hold(*horse, "speedup", "speedstop").held_by({"Shift", "Sprint"});
    horse->SpeedFillerImage = &gauge(b, canvas, "SpeedFiller", pics::kSprint, {1080, 250}, look::kGold);
    horse->StaminaFillerImage = &gauge(b, canvas, "StaminaFiller", pics::kStamina, {1080, 296}, look::kGo);
    horse->SpeedFillerImage->set_fill_amount(0.5f);
    horse->StaminaFillerImage->set_fill_amount(0.5f);
  }
  // The touch-controls package's own group: its "Jump" button.
  GameObject& cfpp = b.object("CFPP", &canvas);
  out.jump = &cfpp;
  pf::Button& jump = round_button(b, cfpp, "Jump", pics::kJump, {1165, 160}, 180, look::kGo);
  jump.held_by({"Space"}).object().add<pf::TouchButton>().button_name = "Jump";
  canvas.set_active(false);
  return out;
}

}  // namespace riders
