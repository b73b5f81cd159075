// A level's route as the builder uses it: the smooth curve through the control points,
// sampled densely, with the distance from the start at every sample.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace race {

class Route {
 public:
  // A uniform Catmull-Rom curve through every control point (x, z), on the ground (y 0).
  // Fewer than two points make an empty route of length 0.
  explicit Route(const std::vector<pf::Vec2>& control_points);

  float length() const { return dist_.empty() ? 0 : dist_.back(); }
  // Where the route is at a distance from the start, which way it runs (unit) and its right
  // on the ground (unit). Before the start and past the finish the route runs on straight.
  struct Frame {
    pf::Vec3 point, forward, right;
  };
  Frame frame(float at) const;
  pf::Vec3 point(float at) const;
  pf::Vec3 forward(float at) const { return frame(at).forward; }
  pf::Vec3 right(float at) const { return frame(at).right; }
  // The point `side` half-widths across a track of `width`, `at` along it.
  pf::Vec3 across(float at, float side, float width) const {
    const Frame f = frame(at);
    return f.point + f.right * (side * width / 2);
  }

  // The samples the track mesh is made from, and their distances.
  const std::vector<pf::Vec3>& samples() const { return pts_; }
  const std::vector<float>& distances() const { return dist_; }

 private:
  // The sample at or before `at` (within the route) and the fraction of the way to the next.
  struct Place {
    size_t i;
    float t;
  };
  Place place(float at) const;
  std::vector<pf::Vec3> pts_;
  std::vector<float> dist_;
  std::vector<pf::Vec3> fwd_;
};

}  // namespace race
