// The part of a rectangle a radial fill leaves, as triangles. Pure geometry, no GL, so the
// tests can check it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/math.h"

namespace desk {

struct FillTriangle {
  pf::Vec2 a, b, c;
};

// Fill amount 0..1 of the rectangle, as a fan from its centre. The fill starts at the top and
// runs clockwise (anticlockwise with `from_end`); the rectangle's corners are kept exactly.
inline std::vector<FillTriangle> radial_fill(const pf::Rect& r, float amount, bool from_end) {
  std::vector<FillTriangle> out;
  amount = pf::clamp01(amount);
  if (amount <= 0 || r.w <= 0 || r.h <= 0) return out;
  const pf::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  const float hw = r.w / 2, hh = r.h / 2;
  // The point where a ray from the centre at `angle` (0 up, clockwise) meets the border.
  auto border = [&](float angle) {
    float dx = std::sin(angle), dy = std::cos(angle);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
    return pf::Vec2{c.x + dx * t * (from_end ? -1.0f : 1.0f), c.y + dy * t};
  };
  // Corner angles (clockwise from up), so the polygon keeps the rectangle's corners.
  const float corner = std::atan2(hw, hh);
  const float corners[] = {corner, pf::kPi - corner, pf::kPi + corner, 2 * pf::kPi - corner};
  const float end = amount * 2 * pf::kPi;
  std::vector<float> angles{0};
  for (float a : corners)
    if (a < end) angles.push_back(a);
  angles.push_back(end);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    pf::Vec2 p = border(angles[i]), q = border(angles[i + 1]);
    out.push_back({c, p, q});
  }
  return out;
}

}  // namespace desk
