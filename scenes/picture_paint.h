// Pictures drawn in code: shapes as signed distances (negative inside) on a square of -1..1
// with y up, painted into a texture with a soft edge. The front end's icons and the race
// display's pictures are both made with it.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/media/render.h"

namespace paint {

using Field = std::function<float(float x, float y)>;

float circle(float x, float y, float cx, float cy, float r);
// A band of half-width w along a circle.
float ring(float x, float y, float cx, float cy, float r, float w);
// A box of half-sizes hw, hh, its corners rounded by `round`.
float box(float x, float y, float cx, float cy, float hw, float hh, float round = 0);
// A bar of half-width w from a to b.
float segment(float x, float y, float ax, float ay, float bx, float by, float w);
// A triangle pointing along +x, centred, of half-height h and length l.
float triangle(float x, float y, float l, float h);
inline float unite(float a, float b) { return a < b ? a : b; }
inline float cut(float a, float b) { return a > -b ? a : -b; }

pf::Color mix(pf::Color a, pf::Color b, float t);
// Coverage of a distance at one pixel of a picture `size` pixels across.
float cover(float d, int size);

// A w x h picture whose pixels `at` colours (x, y in -1..1, y up, the first row at the top).
std::shared_ptr<pf::Texture> picture(int w, int h, const std::function<pf::Color(float x, float y)>& at);
// A square white shape on clear, for the image colour to tint.
std::shared_ptr<pf::Texture> mask(const Field& f, int size = 96);

}  // namespace paint
