// The riders' on-screen controls, in the race display's look: round navy-glass buttons with
// white icons, amber and green for the actions, gauges as slim glass bars. Both canvases sit
// above the race display and start hidden; the level manager shows the one of the mode.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/render.h"
#include "platform/standins/motorbike.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"
#include "riders/horse_control.h"
#include "scenes/riders/riders.h"
#include "scenes/scene_kit.h"

namespace riders {

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;

const Color kGlass = Color::rgb(18, 22, 40, 0.78f);
const Color kInk = Color::rgb(250, 250, 250);
const Color kGo = Color::rgb(46, 170, 92, 0.9f);
const Color kStop = Color::rgb(206, 64, 52, 0.9f);
const Color kAmber = Color::rgb(250, 190, 30, 0.92f);
const Color kTrack = Color::rgb(28, 32, 54, 0.85f);

// ---- icons: white on clear, tinted by the image colour ----

using Shade = std::function<float(float x, float y)>;  // signed distance in pixels, < 0 inside

std::shared_ptr<pf::Texture> paint(int n, const Shade& sd) {
  auto t = std::make_shared<pf::Texture>();
  t->width = t->height = n;
  t->rgba.assign(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float a = std::clamp(0.5f - sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f);
      t->rgba[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255);
    }
  return t;
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float ring(float x, float y, float cx, float cy, float r, float w) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w; }
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}
float rounded_box(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

void add(pf::TextureLibrary& lib, const std::string& name, const std::function<std::shared_ptr<pf::Texture>()>& make) {
  if (!lib.find(name)) lib.add(name, make());
}

void make_icons(pf::TextureLibrary& lib) {
  add(lib, "rider_disc", [] { return paint(96, [](float x, float y) { return circle(x, y, 48, 48, 47); }); });
  add(lib, "rider_bar", [] { return paint(64, [](float x, float y) { return rounded_box(x, y, 32, 32, 31, 31, 14); }); });
  // A chevron pointing left (mirrored by a -1 x scale for right).
  add(lib, "rider_chevron", [] {
    return paint(64, [](float x, float y) {
      return std::min(segment(x, y, 40, 12, 20, 32, 5.5f), segment(x, y, 20, 32, 40, 52, 5.5f));
    });
  });
  // Up arrow over a bar: the throttle.
  add(lib, "rider_throttle", [] {
    return paint(64, [](float x, float y) {
      float shaft = segment(x, y, 32, 50, 32, 18, 5.5f);
      float head = std::min(segment(x, y, 32, 12, 16, 28, 5.5f), segment(x, y, 32, 12, 48, 28, 5.5f));
      return std::min(shaft, head);
    });
  });
  // A brake disc: ring and hub.
  add(lib, "rider_brake", [] {
    return paint(64, [](float x, float y) {
      return std::min(ring(x, y, 32, 32, 20, 5), circle(x, y, 32, 32, 6));
    });
  });
  // A lightning bolt: sprint.
  add(lib, "rider_bolt", [] {
    return paint(64, [](float x, float y) {
      return std::min({segment(x, y, 38, 6, 22, 34, 4.5f), segment(x, y, 22, 34, 42, 30, 4.5f),
                       segment(x, y, 42, 30, 26, 58, 4.5f)});
    });
  });
  // An arc over a dot: jump.
  add(lib, "rider_jump", [] {
    return paint(64, [](float x, float y) {
      float arc = std::max(ring(x, y, 32, 40, 20, 4.5f), y - 40);
      return std::min(arc, circle(x, y, 32, 50, 6));
    });
  });
}

// A round glass button with an icon, held by a finger.
pf::Button& round_button(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& icon,
                         Vec2 at, float size, Color face, bool mirrored = false) {
  pf::Button& btn = kit::button(b, parent, name, "", at, {size, size}, face);
  btn.object().get<pf::Image>()->sprite = "rider_disc";
  btn.pressed_color = {0.7f, 0.7f, 0.75f, 1};
  pf::Image& ic = kit::image(b, btn.object(), "Icon", at, {size * 0.5f, size * 0.5f}, kInk, icon);
  if (mirrored) ic.object().transform().set_local_scale({-1, 1, 1});
  return btn;
}

pf::Image& gauge(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& icon, Vec2 at,
                 Color fill) {
  GameObject& back = kit::panel(b, parent, name + "Back", at, {250, 30}, kTrack, "rider_bar");
  kit::image(b, back, name + "Icon", {at.x - 150, at.y}, {34, 34}, fill, icon);
  pf::Image& bar = kit::image(b, back, name, at, {238, 18}, fill, "rider_bar");
  bar.fill_method = pf::FillMethod::horizontal;
  return bar;
}

}  // namespace

pf::GameObject& build_bike_controls(pf::SceneBuilder& b, std::string name) {
  make_icons(b.engine().textures());
  GameObject& canvas = kit::canvas(b, std::move(name), 6);
  auto& pad = canvas.add<pf::MotorbikeControls>();
  round_button(b, canvas, "Left", "rider_chevron", {110, 120}, 150, kGlass).bind_hold(pad, "PressLeft", "ReleaseLeft");
  round_button(b, canvas, "Right", "rider_chevron", {280, 120}, 150, kGlass, true)
      .bind_hold(pad, "PressRight", "ReleaseRight");
  round_button(b, canvas, "Brake", "rider_brake", {1000, 100}, 140, kStop).bind_hold(pad, "PressBrake", "ReleaseBrake");
  round_button(b, canvas, "Accelerate", "rider_throttle", {1165, 150}, 180, kGo)
      .bind_hold(pad, "PressAccelerate", "ReleaseAccelerate");
  canvas.set_active(false);
  return canvas;
}

HorseControls build_horse_controls(pf::SceneBuilder& b, const HorsePlayer& player) {
  make_icons(b.engine().textures());
  HorseControls out;
  GameObject& canvas = kit::canvas(b, "HorseControllsUI", 6);
  out.canvas = &canvas;
  auto* horse = player.player ? player.player->get<HorseControll>() : nullptr;

  GameObject& turns = b.object("LeftRightButton", &canvas);
  out.left_right = &turns;
  pf::Button& left = round_button(b, turns, "Left", "rider_chevron", {110, 120}, 150, kGlass);
  pf::Button& right = round_button(b, turns, "Right", "rider_chevron", {280, 120}, 150, kGlass, true);
  pf::Button& sprint = round_button(b, canvas, "Sprint", "rider_bolt", {1000, 100}, 140, kAmber);
  if (horse) {
    left.bind_hold(*horse, "LeftTurnTrue", "LeftTurnFalse");
    right.bind_hold(*horse, "RightTurnTrue", "RightTurnFalse");
    sprint.bind_hold(*horse, "speedup", "speedstop");
    horse->SpeedFillerImage = &gauge(b, canvas, "SpeedFiller", "rider_bolt", {1080, 250}, kAmber);
    horse->StaminaFillerImage = &gauge(b, canvas, "StaminaFiller", "rider_throttle", {1080, 296}, kGo);
    horse->SpeedFillerImage->set_fill_amount(0.5f);
    horse->StaminaFillerImage->set_fill_amount(0.5f);
  }
  // The touch-controls package's own group: its "Jump" button.
  GameObject& cfpp = b.object("CFPP", &canvas);
  out.jump = &cfpp;
  pf::Button& jump = round_button(b, cfpp, "Jump", "rider_jump", {1165, 160}, 180, kGo);
  jump.object().add<pf::TouchButton>().button_name = "Jump";
  canvas.set_active(false);
  return out;
}

}  // namespace riders
