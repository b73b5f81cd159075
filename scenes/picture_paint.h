// Pictures drawn in code: shapes as signed distances (negative inside) on a square of -1..1
// with y up, painted into a texture with a soft edge. The front end's icons and the race
// display's pictures are both made with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/media/render.h"

namespace paint {

using Field = std::function<float(float x, float y)>;

// The shapes are inline: they are called for every pixel of every picture.

// The picture's square is small, so the plain root serves: std::hypot's care for overflow
// cost several per cent of a race's load.
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float circle(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }
// A band of half-width w along a circle.
inline float ring(float x, float y, float cx, float cy, float r, float w) { return std::fabs(circle(x, y, cx, cy, r)) - w; }
// A box of half-sizes hw, hh, its corners rounded by `round`.
inline float box(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
  float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
  float outside = length(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f) - round;
}
// A bar of half-width w from a to b.
inline float segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return length(px - vx * t, py - vy * t) - w;
}
// A triangle pointing along +x, centred, of half-height h and length l.
inline float triangle(float x, float y, float l, float h) {
  float d1 = -(x + l / 2);  // the back edge
  float n = length(h, l);
  float d2 = (h * (x - l / 2) + l * std::fabs(y)) / n;  // the two slanted edges
  return std::max(d1, d2);
}
inline float unite(float a, float b) { return a < b ? a : b; }
inline float cut(float a, float b) { return a > -b ? a : -b; }

pf::Color mix(pf::Color a, pf::Color b, float t);
// Coverage of a distance at one pixel of a picture `size` pixels across.
inline float cover(float d, int size) { return std::clamp(0.5f - d * static_cast<float>(size) / 2, 0.0f, 1.0f); }

// The pixel loops are templates, so a picture's colour function is inlined into them: a call
// through std::function for every pixel was most of the race's load.

// A w x h picture whose pixels `at`(px, py) colours, by pixel column and row from the top left.
template <class At>
std::shared_ptr<pf::Texture> pixels(int w, int h, const At& at) {
  auto t = std::make_shared<pf::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  uint8_t* out = t->rgba.data();
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255); };
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px, out += 4) {
      const pf::Color c = at(px, py);
      out[0] = byte(c.r);
      out[1] = byte(c.g);
      out[2] = byte(c.b);
      out[3] = byte(c.a);
    }
  return t;
}

// A w x h picture whose pixels `at` colours (x, y in -1..1, y up, the first row at the top).
template <class At>
std::shared_ptr<pf::Texture> picture(int w, int h, const At& at) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return pixels(w, h, [&](int px, int py) {
    return at((static_cast<float>(px) + 0.5f) / fw * 2 - 1, 1 - (static_cast<float>(py) + 0.5f) / fh * 2);
  });
}

// A square white shape on clear, for the image colour to tint.
template <class F>
std::shared_ptr<pf::Texture> mask(const F& f, int size = 96) {
  return picture(size, size, [&](float x, float y) { return pf::Color{1, 1, 1, cover(f(x, y), size)}; });
}

}  // namespace paint
