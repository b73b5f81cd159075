// Coarser versions of the round primitives, for things that are small on screen. Defined
// with the primitives in platform/primitive_mesh.cpp; level 0 is pf::primitive_mesh() itself,
// levels 1 to 4 cut spheres, capsules and cylinders into fewer slices (boxes, planes and
// quads are the same at every level). Levels past 4 read as 4.
#pragma once

#include <memory>

#include "platform/media/render.h"

namespace pf {
std::shared_ptr<const Mesh> primitive_mesh_lod(PrimitiveMesh kind, int level);
}  // namespace pf

namespace desk {
inline constexpr int kDetailLevels = 5;

// The level for a curve whose radius covers `pixel_radius` pixels on screen: about one
// slice for every four pixels of its outline.
inline int detail_level(float pixel_radius) {
  return pixel_radius >= 32 ? 0 : pixel_radius >= 14 ? 1 : pixel_radius >= 7 ? 2 : pixel_radius >= 3.5f ? 3 : 4;
}
}  // namespace desk
