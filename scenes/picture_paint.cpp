/*
 * Paints small textures by asking a function for the colour at each pixel's centre. The shape
 * functions give a signed distance, cover turns that into an opacity between 0 and 1, and mask
 * joins the two by way of picture. No state is kept between calls.
 */
#include "scenes/picture_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paint {

namespace {
// The picture's square is small, so the plain root serves: std::hypot's care for overflow
// cost several per cent of a race's load.
float length(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

float circle(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }

float ring(float x, float y, float cx, float cy, float r, float w) { return std::fabs(circle(x, y, cx, cy, r)) - w; }

float box(float x, float y, float cx, float cy, float hw, float hh, float round) {
  // The box is first shrunk by `round` and the last subtraction grows it back, so hw and hh stay
  // the outer half-sizes.
  float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
  float outside = length(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f) - round;
}

float segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  // Clamping t to the bar's ends gives it round caps. The squared length is the divisor, so a and
  // b must differ.
  float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return length(px - vx * t, py - vy * t) - w;
}

float triangle(float x, float y, float l, float h) {
  float d1 = -(x + l / 2);  // the back edge
  float n = length(h, l);
  float d2 = (h * (x - l / 2) + l * std::fabs(y)) / n;  // the two slanted edges
  return std::max(d1, d2);
}

pf::Color mix(pf::Color a, pf::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A pixel is 2 / size wide, so the product is the distance in pixels: 0.5 on the edge, fading to 0
// half a pixel outside it.
float cover(float d, int size) { return std::clamp(0.5f - d * static_cast<float>(size) / 2, 0.0f, 1.0f); }

std::shared_ptr<pf::Texture> picture(int w, int h, const std::function<pf::Color(float, float)>& at) {
  auto t = std::make_shared<pf::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(w) * 2 - 1;
      float y = 1 - (static_cast<float>(py) + 0.5f) / static_cast<float>(h) * 2;
      pf::Color c = at(x, y);
      size_t i = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4;
      // Clamped first, as converting a float outside a byte's range is undefined.
      t->rgba[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
      t->rgba[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
      t->rgba[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
      t->rgba[i + 3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
    }
  return t;
}

std::shared_ptr<pf::Texture> mask(const Field& f, int size) {
  return picture(size, size, [&](float x, float y) { return pf::Color{1, 1, 1, cover(f(x, y), size)}; });
}

}  // namespace paint
