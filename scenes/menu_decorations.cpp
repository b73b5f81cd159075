/*
 * Draws an arrow and a wheel pixel by pixel, registers them in the engine's texture library and
 * shows them on a canvas as moving images. Both public builders call make_sprites before they
 * create an image that names a picture. Repeating that call is harmless, because a name already in
 * the library is skipped.
 */
#include "scenes/menu_decorations.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/media/render.h"
#include "riders/motion_scripts.h"
#include "scenes/scene_kit.h"

namespace deco {

namespace {

constexpr int kSize = 64;

std::shared_ptr<pf::Texture> blank() {
  auto t = std::make_shared<pf::Texture>();
  t->width = kSize;
  t->height = kSize;
  t->rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
  return t;
}

// Pixels lie row by row, four bytes each: (1, 2) starts at byte (2 * 64 + 1) * 4 = 516. Both
// coordinates must stay within 0..63.
void put(pf::Texture& t, int x, int y, uint8_t a) {
  size_t i = static_cast<size_t>((y * kSize + x) * 4);
  t.rgba[i] = t.rgba[i + 1] = t.rgba[i + 2] = 255;
  t.rgba[i + 3] = a;
}

// White on clear, so the image colour tints it.
std::shared_ptr<pf::Texture> arrow_picture() {
  auto t = blank();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float fy = std::fabs(static_cast<float>(y) + 0.5f - kSize / 2.0f);  // distance from the middle row
      float fx = static_cast<float>(x) + 0.5f;
      bool shaft = fx < 36 && fy < 7;
      // The head narrows from about 30 pixels either side of the middle row at x = 30 to nothing
      // at the right edge. It overlaps the shaft up to x = 36, so no gap shows.
      bool head = fx >= 30 && fy < (kSize - fx) * 0.9f;
      if (shaft || head) put(*t, x, y, 255);
    }
  return t;
}

std::shared_ptr<pf::Texture> wheel_picture() {
  auto t = blank();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
      float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      bool tyre = r > 22 && r < 31;
      bool hub = r < 6;
      // Five spokes: close to one of the lines through the centre at 72-degree steps.
      bool spoke = false;
      for (int k = 0; k < 5 && r < 23; ++k) {
        float a = static_cast<float>(k) * 72 * pf::kDeg2Rad;
        float across = std::fabs(dx * std::sin(a) - dy * std::cos(a));
        float along = dx * std::cos(a) + dy * std::sin(a);
        // Keeping only the half with along > 0 gives five spokes; whole lines through the centre
        // would give ten.
        if (across < 2.2f && along > 0) spoke = true;
      }
      if (tyre || hub || spoke) put(*t, x, y, 255);
    }
  return t;
}

}  // namespace

void make_sprites(pf::Engine& engine) {
  auto& lib = engine.textures();
  if (!lib.find(kArrowSprite)) lib.add(kArrowSprite, arrow_picture());
  if (!lib.find(kWheelSprite)) lib.add(kWheelSprite, wheel_picture());
}

pf::GameObject& hint_arrow(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos,
                           pf::Vec2 travel) {
  make_sprites(b.engine());
  pf::Image& im = kit::image(b, parent, std::move(name), pos, {72, 72}, pf::Color::rgb(255, 210, 40), kArrowSprite);
  pf::GameObject& o = im.object();
  auto& glide = o.add<Pointer>();
  // Read back from the placed image, because the glide runs in local space while `pos` is a canvas
  // position.
  glide.initPosition = o.transform().local_position();
  glide.finalPosition = glide.initPosition + pf::Vec3{travel.x, travel.y, 0};
  return o;
}

}  // namespace deco

void add_menu_decorations(pf::SceneBuilder& b, pf::GameObject& canvas) {
  deco::make_sprites(b.engine());
  pf::Image& wheel = kit::image(b, canvas, "MenuWheel", {90, 630}, {96, 96}, pf::Color::rgb(40, 40, 46), deco::kWheelSprite);
  wheel.object().add<Rotateimg>().speed = 60;
  deco::hint_arrow(b, canvas, "MenuHint", {360, 360}, {40, 0});
}
