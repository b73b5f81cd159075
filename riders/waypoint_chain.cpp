#include "riders/waypoint_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "riders/opponents.h"

namespace riders {

namespace {

pf::Vec3 flat(pf::Vec3 v) { return {v.x, 0, v.z}; }

pf::GameObject* next_of(const pf::GameObject& w) {
  const auto* link = w.get<NextActivate>();
  pf::GameObject* next = link ? link->Target.get() : nullptr;
  return next && next->active_in_hierarchy() && next->compare_tag("WayPoint") ? next : nullptr;
}

}  // namespace

WaypointChain WaypointChain::nearest(pf::Engine& engine, pf::Vec3 near) {
  const std::vector<pf::GameObject*> all = engine.find_all_with_tag("WayPoint");
  std::unordered_set<const pf::GameObject*> named;
  for (const pf::GameObject* w : all)
    if (const pf::GameObject* n = next_of(*w)) named.insert(n);
  WaypointChain best;
  float best_off = std::numeric_limits<float>::max();
  // A chain starts at a point no other one names.
  for (pf::GameObject* head : all) {
    if (named.count(head)) continue;
    WaypointChain c;
    std::unordered_set<const pf::GameObject*> seen;
    for (pf::GameObject* w = head; w && seen.insert(w).second; w = next_of(*w)) {
      c.points_.emplace_back(w);
      c.pos_.push_back(w->transform().position());
      c.dist_.push_back(c.dist_.empty() ? 0 : c.dist_.back() + pf::distance(flat(c.pos_[c.pos_.size() - 2]), flat(c.pos_.back())));
    }
    if (c.empty()) continue;
    for (size_t i = 0; i + 1 < c.pos_.size(); ++i) {
      const pf::Vec3 a = flat(c.pos_[i]), d = flat(c.pos_[i + 1]) - a;
      const float len2 = d.length_squared();
      const pf::Vec3 b = a + d;
      c.pieces_.push_back({a, d, len2, std::sqrt(len2), std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x),
                           std::max(a.z, b.z)});
    }
    const float off = c.locate(near).off;
    if (off < best_off) {
      best_off = off;
      best = std::move(c);
    }
  }
  return best;
}

bool WaypointChain::live() const {
  if (empty()) return false;
  return std::all_of(points_.begin(), points_.end(), [](const pf::ObjRef& w) { return w && w->active_in_hierarchy(); });
}

WaypointChain::Place WaypointChain::locate(pf::Vec3 p) const {
  Place best;
  if (empty()) return best;
  const pf::Vec3 at = flat(p);
  float best_d2 = std::numeric_limits<float>::max();
  const size_t last = pieces_.size() - 1;
  size_t best_i = last + 1;
  auto look_at = [&](size_t i) {
    const Piece& piece = pieces_[i];
    if (piece.len2 < 1e-8f) return;
    float t = pf::dot(at - piece.a, piece.d) / piece.len2;
    // The line runs on straight before the first point and past the last.
    t = std::clamp(t, i == 0 ? -std::numeric_limits<float>::max() : 0.0f, i == last ? std::numeric_limits<float>::max() : 1.0f);
    const float d2 = (at - (piece.a + piece.d * t)).length_squared();
    if (d2 < best_d2 || (d2 == best_d2 && i < best_i)) {
      best_d2 = d2;
      best_i = i;
      best = {i, dist_[i] + t * piece.len, std::sqrt(d2)};
    }
  };
  // The piece found last first (a rider has moved little since), then every other piece
  // whose box on the ground is not clearly farther than the best so far: the nearest piece,
  // the lowest of equals, as a look at every piece in turn finds it. The end pieces run on
  // past their box, so they are always looked at.
  const size_t hint = std::min(hint_, last);
  look_at(hint);
  for (size_t i = 0; i <= last; ++i) {
    if (i == hint) continue;
    if (i != 0 && i != last) {
      const Piece& piece = pieces_[i];
      const float dx = std::max({piece.lo_x - at.x, 0.0f, at.x - piece.hi_x});
      const float dz = std::max({piece.lo_z - at.z, 0.0f, at.z - piece.hi_z});
      if (dx * dx + dz * dz > best_d2 * 1.001f + 1e-4f) continue;
    }
    look_at(i);
  }
  hint_ = best.piece;
  return best;
}

float WaypointChain::remaining(pf::Vec3 from, pf::Vec3 to) const { return std::max(0.0f, locate(to).along - locate(from).along); }

pf::Vec3 WaypointChain::direction(size_t i) const {
  const size_t a = std::min(i, pos_.size() - 2);
  return flat(pos_[a + 1] - pos_[a]).normalized();
}

}  // namespace riders
