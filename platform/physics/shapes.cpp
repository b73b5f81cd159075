// Solids of the colliders, contacts between two solids, rays against one.
#include "platform/physics/shapes.h"

#include <utility>

namespace pf::phys {

// [SOLIDS]

namespace {

// Turns colliders into world-space solids, then works out how one solid overlaps another and where
// a ray first meets one. The builders fold scale into the solid, so contact and ray code needs no
// collider. `collide` picks a pair test by which sides are boxes, and `ray_solid` picks a ray test
// the same way. Round shapes are handled as a core segment plus a radius, so spheres and capsules
// share their code. No state is kept between calls, and a ray miss leaves the caller's `t` and `n`
// untouched.
Vec3 world_center(const Collider& c, const Pose& pose) { return pose.p + pose.q * scale(pose.s, c.center); }

// A capsule along `axis` (world), scaled by `along` lengthwise and `across` in girth.
Solid capsule_solid(Vec3 centre, Vec3 axis, float radius, float height, float along, float across) {
  Solid s;
  s.r = std::fabs(radius) * across;
  // The height includes both caps, so the radius comes off each end: height 2 and radius 0.5 at
  // scale 1 leave a half core of 0.5. A height under two radii clamps to 0 and gives a sphere.
  float half = std::max(0.0f, std::fabs(height) * along * 0.5f - s.r);
  s.a = centre - axis * half;
  s.b = centre + axis * half;
  return s;
}

}  // namespace

Solid box_solid(const BoxCollider& c, const Pose& pose) {
  Solid s;
  s.box = true;
  s.c = world_center(c, pose);
  s.q = pose.q;
  // Absolute values keep the half extents non-negative under a mirrored scale; `clamp_box` needs
  // that, since std::clamp requires low <= high.
  s.h = scale(vabs(pose.s), vabs(c.size)) * 0.5f;
  return s;
}

Solid sphere_solid(const SphereCollider& c, const Pose& pose) {
  Solid s;
  s.a = s.b = world_center(c, pose);
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  s.r = std::fabs(c.radius) * max3(vabs(pose.s));
  return s;
}

Solid capsule_solid(const CapsuleCollider& c, const Pose& pose) {
  int d = std::clamp(c.direction, 0, 2);
  Vec3 s = vabs(pose.s);
  // The two axes other than `d`: for d = 1 these are 2 and 0. The larger scale sets the girth.
  float across = std::max(at(s, (d + 1) % 3), at(s, (d + 2) % 3));
  return capsule_solid(world_center(c, pose), pose.q * unit(d), c.radius, c.height, at(s, d), across);
}

Solid mover_solid(const CharacterController& c, const Pose& pose) {
  Vec3 s = vabs(pose.s);
  return capsule_solid(world_center(c, pose), Vec3::up(), c.radius, c.height, s.y, std::max(s.x, s.z));
}

Solid bounds_solid(const Bounds& b) {
  Solid s;
  s.box = true;
  s.c = (b.min + b.max) * 0.5f;
  s.h = vabs(b.max - b.min) * 0.5f;
  return s;
}

// [CONTACTS]

namespace {

float segment_param(Vec3 a, Vec3 d, Vec3 p) {
  float dd = dot(d, d);
  // A segment of no length yields 0, its start point, instead of dividing by zero. Spheres rely on
  // this.
  return dd > kEps * kEps ? clamp01(dot(p - a, d) / dd) : 0.0f;
}

// Closest points of segments p1-q1 and p2-q2.
void closest_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps * kEps && e <= kEps * kEps) {
    // two points
  } else if (a <= kEps * kEps) {
    t = clamp01(f / e);
  } else {
    float c = dot(d1, r);
    if (e <= kEps * kEps) {
      s = clamp01(-c / a);
    } else {
      float b = dot(d1, d2), denom = a * e - b * b;
      // For near-parallel segments the denominator vanishes and many pairs are equally close, so s
      // = 0 is taken and `t` follows from it.
      s = denom > 1e-7f * a * e ? clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // When the best `t` falls off the second segment, it is pinned to that end and `s` is solved
      // again for the end point.
      if (t < 0) {
        t = 0;
        s = clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = clamp01((b - c) / a);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

bool round_round(const Solid& x, const Solid& y, Contact* out) {
  Vec3 p, q;
  closest_segments(x.a, x.b, y.a, y.b, p, q);
  Vec3 gap = p - q;
  float rs = x.r + y.r, d2 = dot(gap, gap);
  // Solids that just touch do not count as overlapping.
  if (d2 >= rs * rs) return false;
  if (out) {
    float d = std::sqrt(d2);
    out->normal = d > kEps ? gap / d : Vec3::up();  // cores cross: any way out will do
    out->depth = rs - d;
    out->point = q + out->normal * y.r;
  }
  return true;
}

// Does segment a-b (box space) meet the box [-h, h]?
bool segment_meets_box(Vec3 a, Vec3 b, Vec3 h) {
  Vec3 d = b - a;
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    float o = at(a, i), di = at(d, i), hi = at(h, i);
    // Parallel to this pair of faces: dividing by `di` would blow up, and a start between them
    // puts no limit on the segment.
    if (std::fabs(di) < 1e-9f) {
      if (o < -hi || o > hi) return false;
      continue;
    }
    float u = (-hi - o) / di, v = (hi - o) / di;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

Vec3 clamp_box(Vec3 p, Vec3 h) {
  return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

// A round shape (x) against a box (y).
bool round_box(const Solid& x, const Solid& y, Contact* out) {
  Quat inv = y.q.inverse();
  Vec3 a = inv * (x.a - y.c), b = inv * (x.b - y.c), d = b - a;
  Vec3 p, q;
  float dist = 0;
  bool deep = segment_meets_box(a, b, y.h);
  if (!deep) {
    // Closest points by alternating projection between the segment and the box (both
    // convex, so it closes in on the true pair; a few rounds are plenty at these sizes).
    p = a + d * segment_param(a, d, Vec3{});
    q = clamp_box(p, y.h);
    for (int i = 0; i < 4; ++i) {
      p = a + d * segment_param(a, d, q);
      q = clamp_box(p, y.h);
    }
    float d2 = dot(p - q, p - q);
    if (d2 >= x.r * x.r) return false;
    dist = std::sqrt(d2);
    // Too close to divide by `dist` for a normal, so it is treated as a core inside the box.
    deep = dist <= kEps;
  }
  if (!out) return true;
  if (!deep) {
    out->normal = y.q * ((p - q) / dist);
    out->depth = x.r - dist;
    out->point = y.c + y.q * q;
    return true;
  }
  // The core is inside: leave through the face that needs the least travel.
  float best = kInf;
  int axis = 1;
  float side = 1;
  for (int i = 0; i < 3; ++i)
    for (float sg : {1.0f, -1.0f}) {
      // The `min` picks the core end farthest from this face, so the whole core clears it. With
      // half extent 1, a sphere at x = 0.8 and radius 0.5, leaving by +x needs 0.7 and by -x 2.3.
      float need = at(y.h, i) - std::min(sg * at(a, i), sg * at(b, i)) + x.r;
      if (need < best) {
        best = need;
        axis = i;
        side = sg;
      }
    }
  Vec3 mid = clamp_box(a + d * segment_param(a, d, Vec3{}), y.h);
  set_at(mid, axis, side * at(y.h, axis));
  out->normal = y.q * (unit(axis) * side);
  out->depth = best;
  out->point = y.c + y.q * mid;
  return true;
}

// Separating axes of two oriented boxes; the push-out is along the axis of least overlap.
bool box_box(const Solid& x, const Solid& y, Contact* out) {
  Vec3 ux[3] = {x.q * unit(0), x.q * unit(1), x.q * unit(2)};
  Vec3 uy[3] = {y.q * unit(0), y.q * unit(1), y.q * unit(2)};
  Vec3 t = x.c - y.c;
  float best = kInf, best_score = kInf;
  Vec3 best_n = Vec3::up();
  auto test = [&](Vec3 l, float bias) {
    float rx = 0, ry = 0;
    for (int i = 0; i < 3; ++i) {
      rx += at(x.h, i) * std::fabs(dot(ux[i], l));
      ry += at(y.h, i) * std::fabs(dot(uy[i], l));
    }
    float along = dot(t, l), overlap = rx + ry - std::fabs(along);
    // A gap along one axis proves the boxes apart, so the callers stop at the first false.
    if (overlap <= 0) return false;
    // The bias only affects the choice, while `best` keeps the true overlap: an edge overlap of
    // 0.96 scores 1.008 and loses to a face overlap of 1.
    if (overlap * bias < best_score) {
      best_score = overlap * bias;
      best = overlap;
      best_n = along >= 0 ? l : -l;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(ux[i], 1) || !test(uy[i], 1)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vec3 l = cross(ux[i], uy[j]);
      // Near-parallel edges give a cross product too short to normalise, and the face axes already
      // cover that case.
      float len = l.length();
      // Edge axes only win when clearly better: faces give steadier resting contacts.
      if (len > 1e-4f && !test(l / len, 1.05f)) return false;
    }
  if (out) {
    out->normal = best_n;
    out->depth = best;
    out->point = y.c + y.q * clamp_box(y.q.inverse() * (x.c - y.c), y.h);
  }
  return true;
}

}  // namespace

bool collide(const Solid& x, const Solid& y, Contact* out) {
  if (!x.box && !y.box) return round_round(x, y, out);
  if (!x.box) return round_box(x, y, out);
  if (!y.box) {
    if (!round_box(y, x, out)) return false;
    // The round shape went in first, so the normal points from box to round and must be turned to
    // push `x` out.
    if (out) out->normal = -out->normal;
    return true;
  }
  return box_box(x, y, out);
}

// [RAYS] (unit direction; a ray starting inside a shape does not hit it)

namespace {

bool ray_box(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  Quat inv = s.q.inverse();
  Vec3 lo = inv * (o - s.c), ld = inv * d;
  // Starts at minus infinity, not 0, so that an origin inside the box shows up as a negative entry
  // distance.
  float t0 = -kInf, t1 = kInf;
  int axis = -1;
  float side = 1;
  for (int i = 0; i < 3; ++i) {
    float oi = at(lo, i), di = at(ld, i), hi = at(s.h, i);
    if (std::fabs(di) < 1e-9f) {
      if (oi < -hi || oi > hi) return false;
      continue;
    }
    float u = (-hi - oi) / di, v = (hi - oi) / di;
    // The ray enters by the low face, with a negative normal, unless it runs down the axis and the
    // two distances swap.
    float sg = -1;
    if (u > v) {
      std::swap(u, v);
      sg = 1;
    }
    if (u > t0) {
      t0 = u;
      axis = i;
      side = sg;
    }
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  if (axis < 0 || t0 < 0) return false;
  t = t0;
  n = s.q * (unit(axis) * side);
  return true;
}

bool ray_sphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
  Vec3 m = o - c;
  float b = dot(m, d), cc = dot(m, m) - r * r;
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  // The nearer root. From 5 away, straight at a sphere of radius 1: b = -5, cc = 24, disc = 1, so
  // t = 4.
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool ray_round(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  Vec3 axis = s.b - s.a;
  Vec3 core = s.a + axis * segment_param(s.a, axis, o);
  // Tested against the whole capsule first; otherwise a ray starting in one cap could report
  // hitting the other end's sphere from within.
  if (dot(o - core, o - core) <= s.r * s.r) return false;
  float best = kInf, tt;
  if (ray_sphere(o, d, s.a, s.r, tt)) best = tt;
  if (ray_sphere(o, d, s.b, s.r, tt) && tt < best) best = tt;
  float len = axis.length();
  if (len > kEps) {
    Vec3 u = axis / len, m = o - s.a;
    // Dropping the parts along the axis turns the side of the capsule into a circle test in the
    // plane across it.
    Vec3 dp = d - u * dot(d, u), mp = m - u * dot(m, u);
    float qa = dot(dp, dp), qb = dot(mp, dp), qc = dot(mp, mp) - s.r * s.r;
    float disc = qb * qb - qa * qc;
    // With `qa` near 0 the ray runs along the axis and can only enter by a cap.
    if (qa > kEps && disc >= 0) {
      tt = (-qb - std::sqrt(disc)) / qa;
      float along = dot(m + d * tt, u);
      // Hits beyond the core's ends lie on the endless cylinder, not the capsule; the end spheres
      // cover those places.
      if (tt >= 0 && along >= 0 && along <= len && tt < best) best = tt;
    }
  }
  if (best == kInf) return false;
  t = best;
  Vec3 p = o + d * t;
  // Measuring from the nearest core point gives the right normal on both the side and the caps.
  n = (p - (s.a + axis * segment_param(s.a, axis, p))).normalized();
  return true;
}

}  // namespace

bool ray_solid(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  return s.box ? ray_box(o, d, s, t, n) : ray_round(o, d, s, t, n);
}

}  // namespace pf::phys
