// Shapes as the physics sees them, in world space: a solid is an oriented box or a segment
// swept by a radius (a sphere when the segment is a point). Contacts between two solids and
// rays against one. Pure geometry: it knows the collider classes only to build their solids.
// Internal to platform/physics/.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace pf::phys {

constexpr float kEps = 1e-6f;
constexpr float kInf = std::numeric_limits<float>::infinity();

inline float at(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
inline void set_at(Vec3& v, int i, float f) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = f; }
inline Vec3 unit(int i) { return i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }
inline Vec3 vabs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
inline Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
inline float max3(Vec3 v) { return std::max({v.x, v.y, v.z}); }

using Bounds = Collider::Bounds;

inline bool overlaps(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// World position, rotation and scale of an object.
struct Pose {
  Vec3 p{};
  Quat q{};
  Vec3 s = Vec3::one();
};

inline Pose pose_of(const GameObject& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossy_scale()};
}

// The same, composed from the local values up the parent chain: only used to notice that
// something moved, so it need not match the transform's own sums to the last bit.
inline Pose chain_pose(const GameObject& o) {
  const Transform& t = o.transform();
  Pose p{t.local_position(), t.local_rotation(), t.local_scale()};
  for (const GameObject* up = o.parent(); up; up = up->parent()) {
    const Transform& u = up->transform();
    p.p = u.local_position() + u.local_rotation() * scale(u.local_scale(), p.p);
    p.q = u.local_rotation() * p.q;
    p.s = scale(u.local_scale(), p.s);
  }
  return p;
}

// The latest change of pose or parent on the object's chain: the same figure as when last
// asked means nothing on the chain has moved since.
inline uint64_t chain_moved_at(const GameObject& o) {
  uint64_t at = o.transform().moved_at();
  for (const GameObject* up = o.parent(); up; up = up->parent()) at = std::max(at, up->transform().moved_at());
  return at;
}

// [SOLIDS]

struct Solid {
  bool box = false;
  Vec3 c{};  // box centre
  Quat q{};  // box rotation
  Vec3 h{};  // box half extents
  Vec3 a{}, b{};
  float r = 0;
};

inline Solid translated(Solid s, Vec3 d) {
  s.c += d;
  s.a += d;
  s.b += d;
  return s;
}

inline Bounds bounds_of(const Solid& s) {
  if (s.box) {
    Vec3 e = vabs(s.q * Vec3{s.h.x, 0, 0}) + vabs(s.q * Vec3{0, s.h.y, 0}) + vabs(s.q * Vec3{0, 0, s.h.z});
    return {s.c - e, s.c + e};
  }
  Vec3 r{s.r, s.r, s.r};
  return {vmin(s.a, s.b) - r, vmax(s.a, s.b) + r};
}

// Each collider's solid at `pose` (its object's world pose).
Solid box_solid(const BoxCollider& c, const Pose& pose);
Solid sphere_solid(const SphereCollider& c, const Pose& pose);
Solid capsule_solid(const CapsuleCollider& c, const Pose& pose);
// The mover stays upright whatever the object's rotation.
Solid mover_solid(const CharacterController& c, const Pose& pose);
// Bounds taken as a solid box, for colliders made outside the physics.
Solid bounds_solid(const Bounds& b);

// [CONTACTS]

struct Contact {
  Vec3 normal{};  // from the second shape towards the first: the way to push the first out
  float depth = 0;
  Vec3 point{};  // about where they touch, on the second shape
};

// Do the solids overlap? With `out`, also how to push the first out of the second.
bool collide(const Solid& x, const Solid& y, Contact* out);

// [RAYS]

// Where a ray (unit direction `d`) first meets the solid: distance `t` and surface normal
// `n`. A ray starting inside a solid does not hit it.
bool ray_solid(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n);

// Might the ray meet something inside `b` within `limit`? The box is grown by a hair first, so
// rounding never turns away a solid the exact test would hit: a cheap look before that test.
inline bool ray_may_reach(Vec3 o, Vec3 d, const Bounds& b, float limit) {
  float t0 = 0, t1 = limit + 1e-3f;
  for (int i = 0; i < 3; ++i) {
    const float lo = at(b.min, i), hi = at(b.max, i);
    const float pad = 1e-3f + 1e-5f * std::max(std::fabs(lo), std::fabs(hi));
    const float oi = at(o, i), di = at(d, i);
    if (std::fabs(di) < 1e-12f) {
      if (oi < lo - pad || oi > hi + pad) return false;
      continue;
    }
    float ta = (lo - pad - oi) / di, tb = (hi + pad - oi) / di;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace pf::phys
