/*
 * Keeps the grid that the header's queries read. A slot's covered cells are worked out on insert
 * and remembered in its entry, and erase walks those same cells. To move a collider, erase its
 * slot first and then insert it with the new bounds.
 */
#include "platform/physics/broad_phase.h"

#include <algorithm>

namespace pf::phys {

int cell_of(float v) {
  // Floor, not truncation: -0.5 falls in cell -1, not 0. Clamping comes before the cast, since an
  // out-of-range float has no defined int value.
  float f = std::floor(v / kCell);
  if (!(f >= -kCellLimit)) return -kCellLimit;  // also NaN
  if (!(f <= kCellLimit)) return kCellLimit;
  return static_cast<int>(f);
}

uint64_t cell_key(int x, int y, int z) {
  // The shift maps -1048575..1048575 to 1..2097151, which fits 21 bits, so three coordinates share
  // 63 bits without clashing.
  auto u = [](int v) { return static_cast<uint64_t>(v + kCellLimit + 1); };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

void BroadPhase::insert(uint32_t slot, const Bounds& b) {
  if (slot >= entries_.size()) {
    entries_.resize(slot + 1);
    // Stamps grow with the entries because queries index both by slot.
    stamps_.resize(slot + 1);
  }
  Entry& e = entries_[slot];
  long cells = 1;
  for (int i = 0; i < 3; ++i) {
    e.lo[i] = cell_of(at(b.min, i));
    e.hi[i] = cell_of(at(b.max, i));
    // Both ends count: bounds from 0 to 10 m cover cells 0 to 2, three on that axis.
    cells *= e.hi[i] - e.lo[i] + 1;
  }
  e.in_grid = cells <= kMaxCells;
  if (!e.in_grid) {
    e.in_oversized = true;
    oversized_.push_back(slot);
    return;
  }
  for (int x = e.lo[0]; x <= e.hi[0]; ++x)
    for (int y = e.lo[1]; y <= e.hi[1]; ++y)
      for (int z = e.lo[2]; z <= e.hi[2]; ++z) grid_[cell_key(x, y, z)].push_back(slot);
  // The extents only grow; erase leaves them, so they may be wider than the cells in use but never
  // narrower.
  for (int i = 0; i < 3; ++i) {
    ext_lo_[i] = std::min(ext_lo_[i], e.lo[i]);
    ext_hi_[i] = std::max(ext_hi_[i], e.hi[i]);
  }
}

void BroadPhase::erase(uint32_t slot) {
  if (slot >= entries_.size()) return;
  Entry& e = entries_[slot];
  if (e.in_oversized) {
    std::erase(oversized_, slot);
    e.in_oversized = false;
  }
  if (!e.in_grid) return;
  for (int x = e.lo[0]; x <= e.hi[0]; ++x)
    for (int y = e.lo[1]; y <= e.hi[1]; ++y)
      for (int z = e.lo[2]; z <= e.hi[2]; ++z) {
        auto it = grid_.find(cell_key(x, y, z));
        if (it == grid_.end()) continue;
        auto& v = it->second;
        if (auto at_slot = std::find(v.begin(), v.end(), slot); at_slot != v.end()) {
          *at_slot = v.back();
          v.pop_back();
        }
        // Empty cells are dropped, so grid_.empty() lets queries return early.
        if (v.empty()) grid_.erase(it);
      }
  e.in_grid = false;
}

}  // namespace pf::phys
