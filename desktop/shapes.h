// Rounded rectangles as geometry: the outline points and their outward normals, so a fill, a
// soft edge, a shadow and an outline can all be built from one list. Pure geometry, no GL, so
// the tests can check it.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/math.h"

namespace desk {

struct OutlinePoint {
  pf::Vec2 p;       // on the rounded edge
  pf::Vec2 normal;  // unit, outwards
};

// The corner radius a rectangle can take: at most half its shorter side, never negative.
inline float fitting_radius(const pf::Rect& r, float radius) {
  return std::clamp(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) / 2);
}

// Anticlockwise from the bottom-left corner. Each corner is an arc about its own centre (the
// rectangle's corner moved in by the radius) in `segments` steps; the centres stay put when
// `grow` widens the edge, so rings of one rectangle line up point for point.
inline std::vector<OutlinePoint> rounded_outline(const pf::Rect& r, float radius, float grow = 0, int segments = 6) {
  radius = fitting_radius(r, radius);
  const float kPi = 3.14159265f;
  const pf::Vec2 centres[4] = {{r.x + radius, r.y + radius},
                               {r.x + r.w - radius, r.y + radius},
                               {r.x + r.w - radius, r.y + r.h - radius},
                               {r.x + radius, r.y + r.h - radius}};
  const float starts[4] = {kPi, 1.5f * kPi, 0, 0.5f * kPi};
  std::vector<OutlinePoint> out;
  out.reserve(static_cast<size_t>(4 * (segments + 1)));
  const float reach = std::max(0.0f, radius + grow);
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s <= segments; ++s) {
      float a = starts[k] + 0.5f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      pf::Vec2 n{std::cos(a), std::sin(a)};
      out.push_back({{centres[k].x + n.x * reach, centres[k].y + n.y * reach}, n});
    }
  return out;
}

// The outline moved in by `inset`, point for point with rounded_outline(r, radius): past the
// radius the corners are square.
inline std::vector<OutlinePoint> inset_outline(const pf::Rect& r, float radius, float inset, int segments = 6) {
  radius = fitting_radius(r, radius);
  if (inset <= radius) return rounded_outline(r, radius, -inset, segments);
  pf::Rect in{r.x + inset, r.y + inset, std::max(0.0f, r.w - 2 * inset), std::max(0.0f, r.h - 2 * inset)};
  return rounded_outline(in, 0, 0, segments);
}

// Enough arc steps for a smooth corner at this radius in window pixels.
inline int corner_segments(float radius_px) { return std::clamp(static_cast<int>(radius_px / 3) + 2, 2, 14); }

}  // namespace desk
