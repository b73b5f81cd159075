// The broad phase: static colliders listed by the grid cells their bounds cover, so a query
// looks only at what lies near it. Cells are 4 m on a side; a collider covering more than 512
// of them (the ground, a long wall) is kept in a short list that every query sees instead.
// Entries are the world's record slots. Visits come in a fixed order (the oversized list,
// then cell by cell, each cell in the order its slots were listed), so runs repeat exactly;
// each query visits a slot at most once. Internal to platform/physics/.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/shapes.h"

namespace pf::phys {

// Grid cells are this many metres on a side: about the size of a pickup or a gate.
constexpr float kCell = 4.0f;
// Colliders spanning more cells than this stay out of the grid; there are few of them.
constexpr long kMaxCells = 512;
constexpr int kCellLimit = (1 << 20) - 1;

// The cell a coordinate falls in, clamped to the grid's range (NaN too).
int cell_of(float v);
uint64_t cell_key(int x, int y, int z);

inline uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

class BroadPhase {
 public:
  // Lists a slot that is not listed yet under the cells `b` covers, or as oversized.
  void insert(uint32_t slot, const Bounds& b);
  // Takes a slot out again; a slot that is not listed is left as it is.
  void erase(uint32_t slot);

  // Calls visit(slot) once for each listed slot whose cells meet `b`, the oversized ones first.
  template <class F>
  void for_each_near(const Bounds& b, F&& visit);
  // Calls visit(slot) for the grid's slots cell by cell along a ray (unit direction), nearest
  // first, until the cells start beyond `limit` (which the visitor may shorten). The
  // oversized ones are not visited: a ray looks at those itself.
  template <class F>
  void walk_ray(Vec3 o, Vec3 d, const float& limit, F&& visit);

  const std::vector<uint32_t>& oversized() const { return oversized_; }

 private:
  struct CellHash {
    size_t operator()(uint64_t k) const { return static_cast<size_t>(mix(k)); }
  };
  struct Entry {
    bool in_grid = false;
    bool in_oversized = false;
    int lo[3]{}, hi[3]{};  // cells covered
  };

  // Marks `slot` seen by query `st`; false when it was already.
  bool first_visit(uint32_t slot, uint32_t st) {
    if (stamps_[slot] == st) return false;
    stamps_[slot] = st;
    return true;
  }

  std::vector<Entry> entries_;    // by slot
  std::vector<uint32_t> stamps_;  // by slot: the last query that visited it
  std::vector<uint32_t> oversized_;
  std::unordered_map<uint64_t, std::vector<uint32_t>, CellHash> grid_;
  int ext_lo_[3] = {kCellLimit, kCellLimit, kCellLimit};  // cells ever used, for rays
  int ext_hi_[3] = {-kCellLimit, -kCellLimit, -kCellLimit};
  uint32_t stamp_ = 0;
};

template <class F>
void BroadPhase::for_each_near(const Bounds& b, F&& visit) {
  uint32_t st = ++stamp_;
  for (uint32_t slot : oversized_) {
    stamps_[slot] = st;
    visit(slot);
  }
  if (grid_.empty()) return;
  int lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::max(cell_of(at(b.min, i)), ext_lo_[i]);
    hi[i] = std::min(cell_of(at(b.max, i)), ext_hi_[i]);
    if (lo[i] > hi[i]) return;
  }
  for (int x = lo[0]; x <= hi[0]; ++x)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int z = lo[2]; z <= hi[2]; ++z) {
        auto it = grid_.find(cell_key(x, y, z));
        if (it == grid_.end()) continue;
        for (uint32_t slot : it->second)
          if (first_visit(slot, st)) visit(slot);
      }
}

template <class F>
void BroadPhase::walk_ray(Vec3 o, Vec3 d, const float& limit, F&& visit) {
  if (grid_.empty()) return;
  // Clip to the part of space the grid has ever used.
  float t0 = 0, t1 = limit;
  for (int i = 0; i < 3; ++i) {
    float lo = static_cast<float>(ext_lo_[i]) * kCell, hi = static_cast<float>(ext_hi_[i] + 1) * kCell;
    float oi = at(o, i), di = at(d, i);
    if (std::fabs(di) < 1e-9f) {
      if (oi < lo || oi > hi) return;
      continue;
    }
    float u = (lo - oi) / di, v = (hi - oi) / di;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return;
  }
  Vec3 p = o + d * t0;
  int c[3], step[3];
  float next[3], delta[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = std::clamp(cell_of(at(p, i)), ext_lo_[i], ext_hi_[i]);
    float di = at(d, i);
    if (di > 1e-9f) {
      step[i] = 1;
      next[i] = t0 + (static_cast<float>(c[i] + 1) * kCell - at(p, i)) / di;
      delta[i] = kCell / di;
    } else if (di < -1e-9f) {
      step[i] = -1;
      next[i] = t0 + (static_cast<float>(c[i]) * kCell - at(p, i)) / di;
      delta[i] = -kCell / di;
    } else {
      step[i] = 0;
      next[i] = kInf;
      delta[i] = kInf;
    }
  }
  uint32_t st = ++stamp_;
  float t = t0;
  while (t <= t1 && t <= limit) {
    if (auto it = grid_.find(cell_key(c[0], c[1], c[2])); it != grid_.end())
      for (uint32_t slot : it->second)
        if (first_visit(slot, st)) visit(slot);
    int ax = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    t = next[ax];
    next[ax] += delta[ax];
    c[ax] += step[ax];
    if (c[ax] < ext_lo_[ax] || c[ax] > ext_hi_[ax]) break;
  }
}

}  // namespace pf::phys
