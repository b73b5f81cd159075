#include "scenes/race/race_pictures.h"

#include <algorithm>
#include <cmath>

#include "scenes/front_look.h"
#include "scenes/picture_paint.h"

namespace race_pictures {

namespace {

using paint::box;
using paint::circle;
using paint::cut;
using paint::ring;
using paint::segment;
using paint::triangle;
using paint::unite;

// A chequered flag: five by three squares on a waving cloth, a grey pole.
std::shared_ptr<pf::Texture> flag() {
  constexpr int kSize = 96;
  return paint::picture(kSize, kSize, [](float x, float y) {
    float wave = 0.07f * std::sin((x + 0.5f) * 4.2f);
    float cloth = box(x, y - wave, 0.17f, 0.42f, 0.66f, 0.4f, 0.03f);
    float pole = unite(box(x, y, -0.62f, -0.04f, 0.06f, 0.9f, 0.04f), circle(x, y, -0.62f, 0.88f, 0.1f));
    float pole_a = paint::cover(pole, kSize), cloth_a = paint::cover(cloth, kSize);
    // The squares follow the wave, so the pattern bends with the cloth.
    int col = static_cast<int>(std::floor((x + 0.49f) / 0.264f));
    int row = static_cast<int>(std::floor((y - wave - 0.02f) / 0.267f));
    pf::Color square = ((col + row) & 1) ? pf::Color::rgb(250, 250, 250) : pf::Color::rgb(24, 26, 36);
    pf::Color c = cloth_a > 0 ? square : pf::Color::rgb(200, 204, 214);
    float a = std::max(pole_a, cloth_a);
    // A dark hem keeps the white squares apart from a bright sky.
    if (cloth_a > 0 && cloth > -0.05f) c = pf::Color::rgb(24, 26, 36);
    c.a = a;
    return c;
  });
}

}  // namespace

void make(pf::Engine& engine) {
  look::make_pictures(engine);
  auto& lib = engine.textures();
  if (lib.find(kPause)) return;
  lib.add(kPause, paint::mask([](float x, float y) {
    return unite(box(x, y, -0.27f, 0, 0.14f, 0.56f, 0.05f), box(x, y, 0.27f, 0, 0.14f, 0.56f, 0.05f));
  }));
  lib.add(kInfo, paint::mask([](float x, float y) {
    return unite(circle(x, y, 0, 0.52f, 0.15f), box(x, y, 0, -0.2f, 0.12f, 0.42f, 0.05f));
  }));
  lib.add(kGear, paint::mask([](float x, float y) {
    float r = std::hypot(x, y), a = std::atan2(y, x);
    float teeth = 0.6f + 0.16f * std::clamp(std::cos(8 * a) * 2.5f, -1.0f, 1.0f);
    return cut(r - teeth, circle(x, y, 0, 0, 0.24f));
  }));
  lib.add(kFlag, flag());
  lib.add(kHand, paint::mask([](float x, float y) {
    // Four fingers curled over the palm, the thumb across them with a gap around it.
    float palm = box(x, y, 0.04f, -0.16f, 0.58f, 0.46f, 0.24f);
    float fingers = 1, gaps = 1;
    for (int k = 0; k < 4; ++k)
      fingers = unite(fingers, box(x, y, -0.39f + 0.28f * static_cast<float>(k), 0.36f, 0.14f, 0.26f, 0.13f));
    for (int k = 0; k < 3; ++k) gaps = unite(gaps, box(x, y, -0.25f + 0.28f * static_cast<float>(k), 0.42f, 0.018f, 0.22f));
    float thumb = segment(x, y, -0.56f, -0.02f, 0.12f, 0.02f, 0.13f);
    return unite(cut(cut(unite(palm, fingers), gaps), thumb - 0.05f), thumb);
  }));
  lib.add(kThrottle, paint::mask([](float x, float y) {
    float head = triangle(y - 0.22f, x, 0.74f, 0.62f);  // pointing up
    return unite(head, box(x, y, 0, -0.42f, 0.18f, 0.38f, 0.05f));
  }));
  lib.add(kBrake, paint::mask([](float x, float y) {
    return unite(ring(x, y, 0, 0, 0.66f, 0.13f), box(x, y, 0, 0, 0.4f, 0.13f, 0.05f));
  }));
  lib.add(kJump, paint::mask([](float x, float y) {
    // The rider's arc from the left, over a hurdle, landing on the right with an arrowhead.
    float arc = cut(ring(x, y, 0, -0.35f, 0.62f, 0.1f), box(x, y, 0, -0.75f, 1, 0.4f));
    float head = triangle(-(y + 0.25f), x - 0.62f, 0.36f, 0.26f);  // pointing down
    float hurdle = unite(box(x, y, 0, -0.55f, 0.3f, 0.08f, 0.03f),
                         unite(box(x, y, -0.24f, -0.72f, 0.05f, 0.2f), box(x, y, 0.24f, -0.72f, 0.05f, 0.2f)));
    return unite(unite(arc, head), hurdle);
  }));
  lib.add(kSprint, paint::mask([](float x, float y) {
    return unite(unite(segment(x, y, 0.2f, 0.8f, -0.3f, -0.06f, 0.14f), segment(x, y, -0.3f, -0.06f, 0.3f, 0.06f, 0.14f)),
                 segment(x, y, 0.3f, 0.06f, -0.2f, -0.8f, 0.14f));
  }));
  lib.add(kStamina, paint::mask([](float x, float y) {
    float flask = unite(circle(x, y, 0, -0.28f, 0.5f), box(x, y, 0, 0.36f, 0.15f, 0.3f));
    float rim = box(x, y, 0, 0.7f, 0.26f, 0.08f, 0.04f);
    float shine = segment(x, y, -0.24f, -0.2f, -0.1f, -0.46f, 0.05f);
    return cut(unite(flask, rim), shine);
  }));
  lib.add(kSwipe, paint::mask([](float x, float y) {
    float shaft = segment(x, y, -0.5f, 0, 0.5f, 0, 0.1f);
    float heads = unite(triangle(x - 0.55f, y, 0.36f, 0.34f), triangle(-(x + 0.55f), y, 0.36f, 0.34f));
    float finger = box(x, y, 0, 0.5f, 0.12f, 0.22f, 0.11f);
    return unite(unite(shaft, heads), finger);
  }));
  lib.add(kBurst, paint::picture(128, 128, [](float x, float y) {
    // Soft rays fading out from the centre: a glow that lifts a count off any sky.
    float r = std::hypot(x, y), a = std::atan2(y, x);
    float rays = 0.5f + 0.5f * std::cos(8 * a);
    float fade = std::clamp((1 - r) * 1.6f, 0.0f, 1.0f);
    float alpha = fade * (0.25f + 0.75f * rays);
    return pf::Color{1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)};
  }));
}

}  // namespace race_pictures
