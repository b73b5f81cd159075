#include "scenes/splash_art.h"

#include <cmath>
#include <memory>

#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"

namespace art {

namespace {

// A white round sprite with a soft edge; `inner` > 0 cuts a hole (a ring).
std::shared_ptr<pf::Texture> round_texture(int size, float inner) {
  auto t = std::make_shared<pf::Texture>();
  t->width = t->height = size;
  // Fills all four channels with 255, so the loop only has to write alpha and the colour stays
  // white for the image to tint.
  t->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  float r = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measures from the pixel's middle, so the shape is symmetric: with size 64, columns 0 and
      // 63 lie at -31.5 and 31.5.
      float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      float d = std::sqrt(dx * dx + dy * dy) / r;
      // d is 1 at the rim, so (1 - d) * r is the distance to the rim in pixels and alpha fades
      // over the last one. At x = 0, y = 32 of a 64 sprite it is about 0.496, stored as 126;
      // corners come out negative and clamp to 0.
      float outer_a = pf::clamp01((1 - d) * r);
      // The same fade at the hole: with inner 0.72 and r 32, alpha is 0 up to 23.04 pixels from
      // the centre and full from 24.04.
      float inner_a = inner > 0 ? pf::clamp01((d - inner) * r) : 1;
      size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      t->rgba[i + 3] = static_cast<uint8_t>(255 * std::min(outer_a, inner_a));
    }
  return t;
}

}  // namespace

void add_logo_textures(pf::Engine& engine) {
  auto& lib = engine.textures();
  // The look-up makes repeated calls cheap and keeps a texture already stored under the name.
  if (!lib.find("disc")) lib.add("disc", round_texture(64, 0));
  if (!lib.find("ring")) lib.add("ring", round_texture(64, 0.72f));
}

pf::GameObject& bike_logo(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 center,
                          float scale) {
  add_logo_textures(b.engine());
  pf::GameObject& group = b.object(std::move(name), &parent);
  group.transform().set_position({center.x, center.y, 0});
  // Offsets are in unscaled logo units from the centre, with y upwards. Positions and sizes are
  // both multiplied here, as the group itself is never scaled: at 1.1 around {640, 380}, the rear
  // wheel lands at {535.5, 325} and is 110 wide.
  auto at = [&](float x, float y) { return pf::Vec2{center.x + x * scale, center.y + y * scale}; };
  auto size = [&](float w, float h) { return pf::Vec2{w * scale, h * scale}; };
  const pf::Color tyre = pf::Color::rgb(64, 66, 80);
  const pf::Color body = pf::Color::rgb(225, 60, 40);
  const pf::Color chrome = pf::Color::rgb(200, 205, 215);
  const pf::Color suit = pf::Color::rgb(250, 190, 30);

  kit::image(b, group, "RearWheel", at(-95, -50), size(100, 100), tyre, "ring");
  kit::image(b, group, "FrontWheel", at(95, -50), size(100, 100), tyre, "ring");
  kit::image(b, group, "RearHub", at(-95, -50), size(22, 22), chrome, "disc");
  kit::image(b, group, "FrontHub", at(95, -50), size(22, 22), chrome, "disc");
  kit::image(b, group, "Frame", at(0, -20), size(170, 26), body);
  kit::image(b, group, "Tank", at(10, 0), size(80, 30), body);
  kit::image(b, group, "Seat", at(-55, 4), size(70, 14), tyre);
  kit::image(b, group, "Fork", at(80, -10), size(14, 70), chrome);
  kit::image(b, group, "Handlebar", at(72, 28), size(40, 10), chrome);
  kit::image(b, group, "RiderBody", at(-15, 40), size(60, 56), suit);
  kit::image(b, group, "RiderArm", at(35, 42), size(60, 14), suit);
  kit::image(b, group, "Helmet", at(20, 90), size(48, 48), body, "disc");
  kit::image(b, group, "Visor", at(32, 92), size(22, 14), tyre);
  return group;
}

LoadingLayer loading_layer(pf::SceneBuilder& b, pf::GameObject& parent, const std::string& slider_name) {
  using pf::Color;
  pf::GameObject& layer = kit::panel(b, parent, "LoadingLayer", {640, 360}, {1280, 720}, Color::rgb(16, 18, 28));
  bike_logo(b, layer, "LoadingLogo", {640, 420}, 0.9f);
  kit::text(b, layer, "LoadingText", "LOADING", {640, 230}, 34, Color::white());
  kit::panel(b, layer, "BarFrame", {640, 170}, {612, 36}, Color::rgb(60, 64, 80));
  // One bar: the slider is the track inside the frame and the filler lies over its fill, so
  // the two show the same progress in one place (the filler runs ahead at the end).
  pf::Slider& slider = kit::slider(b, layer, slider_name, {640, 170}, {600, 24});
  slider.interactable = false;
  slider.background = Color::rgb(60, 64, 80);
  slider.fill = Color::rgb(250, 190, 30);
  pf::Image& filler = kit::image(b, layer, "LoadingFiller", {640, 170}, {600, 24}, Color::rgb(250, 190, 30));
  filler.fill_method = pf::FillMethod::horizontal;
  filler.set_fill_amount(0);
  return {&layer, &filler, &slider};
}

}  // namespace art
