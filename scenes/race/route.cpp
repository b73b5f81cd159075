#include "scenes/race/route.h"

#include <algorithm>

namespace race {

namespace {

constexpr int kSamplesPerSpan = 40;

pf::Vec2 catmull_rom(pf::Vec2 p0, pf::Vec2 p1, pf::Vec2 p2, pf::Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

Route::Route(const std::vector<pf::Vec2>& cp) {
  if (cp.size() < 2) return;
  // Mirrored end points, so the curve leaves the start and meets the finish head on.
  std::vector<pf::Vec2> ext;
  ext.reserve(cp.size() + 2);
  ext.push_back(cp[0] * 2 - cp[1]);
  ext.insert(ext.end(), cp.begin(), cp.end());
  ext.push_back(cp.back() * 2 - cp[cp.size() - 2]);

  for (size_t s = 0; s + 1 < cp.size(); ++s)
    for (int k = 0; k < kSamplesPerSpan; ++k) {
      pf::Vec2 p = catmull_rom(ext[s], ext[s + 1], ext[s + 2], ext[s + 3], static_cast<float>(k) / kSamplesPerSpan);
      pts_.push_back({p.x, 0, p.y});
    }
  pts_.push_back({cp.back().x, 0, cp.back().y});

  dist_.resize(pts_.size());
  dist_[0] = 0;
  for (size_t i = 1; i < pts_.size(); ++i) dist_[i] = dist_[i - 1] + pf::distance(pts_[i - 1], pts_[i]);
}

size_t Route::segment(float at) const {
  auto it = std::upper_bound(dist_.begin(), dist_.end(), at);
  size_t i = it == dist_.begin() ? 0 : static_cast<size_t>(it - dist_.begin()) - 1;
  return std::min(i, pts_.size() - 2);
}

pf::Vec3 Route::point(float at) const {
  if (pts_.empty()) return {};
  // Beyond either end the route runs straight on, so scenery can line the approach and the
  // run-out too.
  if (at < 0) return pts_.front() + (pts_.front() - pts_[1]).normalized() * -at;
  if (at > length()) return pts_.back() + (pts_.back() - pts_[pts_.size() - 2]).normalized() * (at - length());
  size_t i = segment(at);
  float span = dist_[i + 1] - dist_[i];
  float t = span > 0 ? (at - dist_[i]) / span : 0;
  return pf::lerp(pts_[i], pts_[i + 1], t);
}

pf::Vec3 Route::forward(float at) const {
  if (pts_.size() < 2) return pf::Vec3::forward();
  // Over a few metres, so the direction turns smoothly from sample to sample.
  pf::Vec3 d = point(at + 1.5f) - point(at - 1.5f);
  return d.length() > 1e-4f ? d.normalized() : pf::Vec3::forward();
}

pf::Vec3 Route::right(float at) const {
  pf::Vec3 f = forward(at);
  return pf::Vec3{f.z, 0, -f.x}.normalized();
}

}  // namespace race
