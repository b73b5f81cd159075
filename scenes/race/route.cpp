/*
 * Samples a smooth curve through a level's control points once, then answers position and
 * direction queries by distance along it. The constructor fills three parallel arrays that share
 * one index: positions, running distances and unit directions. A query inside the route finds its
 * pair of samples by binary search on the distances and blends between them; one outside extends
 * the nearest end in a straight line.
 */
#include "scenes/race/route.h"

#include <algorithm>

namespace race {

namespace {

constexpr int kSamplesPerSpan = 40;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape how the curve bends between them.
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
  // Each span stops at t = 39/40, so the finish is added by itself: three control points give 2 *
  // 40 + 1 = 81 samples.
  pts_.push_back({cp.back().x, 0, cp.back().y});

  dist_.resize(pts_.size());
  dist_[0] = 0;
  for (size_t i = 1; i < pts_.size(); ++i) dist_[i] = dist_[i - 1] + pf::distance(pts_[i - 1], pts_[i]);

  // The direction at each sample, from its neighbours, so it turns smoothly along the route.
  fwd_.resize(pts_.size());
  for (size_t i = 0; i < pts_.size(); ++i) {
    const pf::Vec3 d = pts_[std::min(i + 1, pts_.size() - 1)] - pts_[i == 0 ? 0 : i - 1];
    fwd_[i] = d.length() > 1e-6f ? d.normalized() : pf::Vec3::forward();
  }
}

// Needs at least two samples, or size() - 2 would wrap round; point and frame both check this
// first.
Route::Place Route::place(float at) const {
  auto it = std::upper_bound(dist_.begin(), dist_.end(), at);
  size_t i = it == dist_.begin() ? 0 : static_cast<size_t>(it - dist_.begin()) - 1;
  // At exactly the full length the search ends on the last sample, so step back to keep a next one
  // to blend towards.
  i = std::min(i, pts_.size() - 2);
  const float span = dist_[i + 1] - dist_[i];
  return {i, span > 0 ? (at - dist_[i]) / span : 0};
}

// Beyond either end the route runs straight on, so scenery can line the approach and the
// run-out too.
pf::Vec3 Route::point(float at) const {
  if (pts_.size() < 2) return pts_.empty() ? pf::Vec3{} : pts_[0];
  if (at < 0) return pts_.front() + fwd_.front() * at;
  if (at > length()) return pts_.back() + fwd_.back() * (at - length());
  const Place p = place(at);
  return pf::lerp(pts_[p.i], pts_[p.i + 1], p.t);
}

Route::Frame Route::frame(float at) const {
  if (pts_.size() < 2) return {point(at), pf::Vec3::forward(), pf::Vec3::right()};
  Frame f;
  if (at < 0 || at > length()) {
    f.point = point(at);
    f.forward = at < 0 ? fwd_.front() : fwd_.back();
  } else {
    const Place p = place(at);
    f.point = pf::lerp(pts_[p.i], pts_[p.i + 1], p.t);
    const pf::Vec3 d = pf::lerp(fwd_[p.i], fwd_[p.i + 1], p.t);
    f.forward = d.length() > 1e-6f ? d.normalized() : fwd_[p.i];
  }
  f.right = pf::Vec3{f.forward.z, 0, -f.forward.x}.normalized();
  return f;
}

}  // namespace race
