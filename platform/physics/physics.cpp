#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"

namespace pf {
namespace {

constexpr float kEps = 1e-6f;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Grid cells are this many metres on a side: about the size of a pickup or a gate.
constexpr float kCell = 4.0f;
// Colliders spanning more cells than this (the ground, long walls) stay out of the grid and
// are looked at by every query; there are few of them.
constexpr long kMaxCells = 512;
constexpr int kCellLimit = (1 << 20) - 1;
// A contact whose normal points up at least this much (about 45 degrees) is ground.
constexpr float kGroundNormalY = 0.7f;
// Push-out passes per body or mover substep: enough for a corner between two walls and a floor.
constexpr int kResolvePasses = 4;
constexpr int kMaxMoveSubsteps = 32;

float at(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void set_at(Vec3& v, int i, float f) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = f; }
Vec3 unit(int i) { return i == 0 ? Vec3{1, 0, 0} : i == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}; }
Vec3 vabs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vec3 vmin(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 vmax(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float max3(Vec3 v) { return std::max({v.x, v.y, v.z}); }

using Bounds = Collider::Bounds;

bool overlaps(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// World position, rotation and scale of an object.
struct Pose {
  Vec3 p{};
  Quat q{};
  Vec3 s = Vec3::one();
};

Pose pose_of(const GameObject& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossy_scale()};
}

// The same, composed from the local values up the parent chain: only used to notice that
// something moved, so it need not match the transform's own sums to the last bit.
Pose chain_pose(const GameObject& o) {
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

// A collider's shape in world space: an oriented box, or a segment swept by a radius
// (a sphere when the segment is a point).
struct Solid {
  bool box = false;
  Vec3 c{};  // box centre
  Quat q{};  // box rotation
  Vec3 h{};  // box half extents
  Vec3 a{}, b{};
  float r = 0;
};

Solid translated(Solid s, Vec3 d) {
  s.c += d;
  s.a += d;
  s.b += d;
  return s;
}

Bounds bounds_of(const Solid& s) {
  if (s.box) {
    Vec3 e = vabs(s.q * Vec3{s.h.x, 0, 0}) + vabs(s.q * Vec3{0, s.h.y, 0}) + vabs(s.q * Vec3{0, 0, s.h.z});
    return {s.c - e, s.c + e};
  }
  Vec3 r{s.r, s.r, s.r};
  return {vmin(s.a, s.b) - r, vmax(s.a, s.b) + r};
}

Vec3 world_center(const Collider& c, const Pose& pose) { return pose.p + pose.q * scale(pose.s, c.center); }

Solid box_solid(const BoxCollider& c, const Pose& pose) {
  Solid s;
  s.box = true;
  s.c = world_center(c, pose);
  s.q = pose.q;
  s.h = scale(vabs(pose.s), vabs(c.size)) * 0.5f;
  return s;
}

Solid sphere_solid(const SphereCollider& c, const Pose& pose) {
  Solid s;
  s.a = s.b = world_center(c, pose);
  s.r = std::fabs(c.radius) * max3(vabs(pose.s));
  return s;
}

// A capsule along `axis` (world), scaled by `along` lengthwise and `across` in girth.
Solid capsule_solid(Vec3 centre, Vec3 axis, float radius, float height, float along, float across) {
  Solid s;
  s.r = std::fabs(radius) * across;
  float half = std::max(0.0f, std::fabs(height) * along * 0.5f - s.r);
  s.a = centre - axis * half;
  s.b = centre + axis * half;
  return s;
}

Solid capsule_solid(const CapsuleCollider& c, const Pose& pose) {
  int d = std::clamp(c.direction, 0, 2);
  Vec3 s = vabs(pose.s);
  float across = std::max(at(s, (d + 1) % 3), at(s, (d + 2) % 3));
  return capsule_solid(world_center(c, pose), pose.q * unit(d), c.radius, c.height, at(s, d), across);
}

// The mover stays upright whatever the object's rotation.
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

// ---- contacts ----

struct Contact {
  Vec3 normal{};  // from the second shape towards the first: the way to push the first out
  float depth = 0;
  Vec3 point{};  // about where they touch, on the second shape
};

float segment_param(Vec3 a, Vec3 d, Vec3 p) {
  float dd = dot(d, d);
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
      s = denom > 1e-7f * a * e ? clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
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
    if (overlap <= 0) return false;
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

bool collide(const Solid& x, const Solid& y, Contact* out) {
  if (!x.box && !y.box) return round_round(x, y, out);
  if (!x.box) return round_box(x, y, out);
  if (!y.box) {
    if (!round_box(y, x, out)) return false;
    if (out) out->normal = -out->normal;
    return true;
  }
  return box_box(x, y, out);
}

// ---- rays (unit direction; a ray starting inside a shape does not hit it) ----

bool ray_box(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  Quat inv = s.q.inverse();
  Vec3 lo = inv * (o - s.c), ld = inv * d;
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
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool ray_round(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  Vec3 axis = s.b - s.a;
  Vec3 core = s.a + axis * segment_param(s.a, axis, o);
  if (dot(o - core, o - core) <= s.r * s.r) return false;
  float best = kInf, tt;
  if (ray_sphere(o, d, s.a, s.r, tt)) best = tt;
  if (ray_sphere(o, d, s.b, s.r, tt) && tt < best) best = tt;
  float len = axis.length();
  if (len > kEps) {
    Vec3 u = axis / len, m = o - s.a;
    Vec3 dp = d - u * dot(d, u), mp = m - u * dot(m, u);
    float qa = dot(dp, dp), qb = dot(mp, dp), qc = dot(mp, mp) - s.r * s.r;
    float disc = qb * qb - qa * qc;
    if (qa > kEps && disc >= 0) {
      tt = (-qb - std::sqrt(disc)) / qa;
      float along = dot(m + d * tt, u);
      if (tt >= 0 && along >= 0 && along <= len && tt < best) best = tt;
    }
  }
  if (best == kInf) return false;
  t = best;
  Vec3 p = o + d * t;
  n = (p - (s.a + axis * segment_param(s.a, axis, p))).normalized();
  return true;
}

bool ray_solid(Vec3 o, Vec3 d, const Solid& s, float& t, Vec3& n) {
  return s.box ? ray_box(o, d, s, t, n) : ray_round(o, d, s, t, n);
}

// ---- the grid ----

int cell_of(float v) {
  float f = std::floor(v / kCell);
  if (!(f >= -kCellLimit)) return -kCellLimit;  // also NaN
  if (!(f <= kCellLimit)) return kCellLimit;
  return static_cast<int>(f);
}

uint64_t cell_key(int x, int y, int z) {
  auto u = [](int v) { return static_cast<uint64_t>(v + kCellLimit + 1); };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

struct CellHash {
  size_t operator()(uint64_t k) const { return static_cast<size_t>(mix(k)); }
};

// Both sides of a trigger contact, by the ids the colliders got when added (unique for the
// life of the physics, so a freed collider's address reused by a new one never aliases).
struct PairKey {
  uint64_t lo = 0, hi = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
  friend bool operator<(const PairKey& a, const PairKey& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; }
};

struct PairHash {
  size_t operator()(const PairKey& k) const { return static_cast<size_t>(mix(k.lo) ^ (mix(k.hi) * 31)); }
};

enum class TriggerEvent { enter, stay, exit };

// Every behaviour of `o` that is enabled and active hears it; the list is copied first since
// a hook may add components or destroy things.
template <class F>
void tell_behaviours(GameObject* o, F&& call) {
  if (!o || !o->alive() || !o->active_in_hierarchy()) return;
  Ref<Behaviour> local[8];
  std::vector<Ref<Behaviour>> more;
  size_t n = 0;
  for (auto& c : o->components()) {
    if (!c || !c->is_behaviour()) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    if (n < std::size(local))
      local[n++] = Ref<Behaviour>(b);
    else
      more.emplace_back(b);
  }
  auto one = [&](const Ref<Behaviour>& ref) {
    if (Behaviour* b = ref.get(); b && b->active_and_enabled()) call(*b);
  };
  for (size_t i = 0; i < n; ++i) one(local[i]);
  for (auto& ref : more) one(ref);
}

// The collider's object hears it, and so does its body's object when the collider sits on a
// part below the body.
void tell_trigger(Collider& self, Rigidbody* body, Collider& other, TriggerEvent ev) {
  auto call = [&](Behaviour& b) {
    switch (ev) {
      case TriggerEvent::enter: b.on_trigger_enter(other); break;
      case TriggerEvent::stay: b.on_trigger_stay(other); break;
      case TriggerEvent::exit: b.on_trigger_exit(other); break;
    }
  };
  GameObject* own = self.object_ptr();
  tell_behaviours(own, call);
  if (body && body->alive() && body->object_ptr() != own) tell_behaviours(body->object_ptr(), call);
}

bool in_subtree(const Collider* c, const GameObject* root) {
  for (const GameObject* p = c->object_ptr(); p; p = p->parent())
    if (p == root) return true;
  return false;
}

void collect_colliders(GameObject& o, std::vector<Collider*>& out) {
  for (auto& c : o.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) out.push_back(col);
  for (GameObject* child : o.children()) collect_colliders(*child, out);
}

// What a static collider's shape was last built from, to notice changes cheaply.
struct ShapeKey {
  Vec3 center{};
  Vec3 dims{};
  int dir = 0;
};

}  // namespace

// ---- the physics' own records ----

struct Physics::Impl {
  static constexpr uint32_t kNotLive = UINT32_MAX;
  struct Record {
    Collider* c = nullptr;  // null: a free slot
    uint64_t id = 0;
    bool moving = false;
    bool in_grid = false;  // static, listed in its cells (else in the oversized list)
    // On an inactive object: in no list of the step, the grid or the queries until its object
    // is active again, so colliders of switched-off scenery cost nothing.
    bool parked = false;
    uint32_t live_at = kNotLive;  // statics: index in `live`
    uint32_t stamp = 0;
    Rigidbody* body = nullptr;  // moving colliders: refreshed every step
    // The world shape: cached for statics, current as of the last step for moving ones.
    Solid solid{};
    Bounds bounds{};
    int lo[3]{}, hi[3]{};  // cells covered
  };
  // What a static's cached shape was built from, looked at every step: kept apart from the
  // records, small and in a row, since this is the one pass over every static.
  struct Watch {
    const GameObject* obj = nullptr;  // null: not a static
    const Collider* c = nullptr;
    const GameObject* parent = nullptr;
    Pose pose{};
    ShapeKey key{};
  };
  struct Pair {
    PairKey key;
    uint32_t slot_a, slot_b;
    uint64_t id_a, id_b;
    Collider* a;  // the trigger (the first added when both are)
    Collider* b;
  };
  struct Event {
    TriggerEvent kind;
    Pair pair;
  };
  struct Slot {
    uint32_t slot;
    uint64_t id;
  };

  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  std::vector<Record> recs;
  std::vector<Watch> watch;  // by slot, like recs
  std::vector<uint32_t> free_slots;
  std::vector<uint32_t> moving;
  std::vector<uint32_t> live;  // statics that are not parked: the ones each step looks at
  std::vector<uint32_t> oversized;
  std::unordered_map<uint64_t, std::vector<uint32_t>, CellHash> grid;
  int ext_lo[3] = {kCellLimit, kCellLimit, kCellLimit};  // cells ever used, for rays
  int ext_hi[3] = {-kCellLimit, -kCellLimit, -kCellLimit};
  std::vector<Rigidbody*> bodies;
  std::vector<Slot> recheck_body;  // statics whose parents gained a body
  // Added lately: a collider is often placed just after it is added, and queries in the same
  // frame should see it there before the next step looks.
  struct Fresh {
    Slot s;
    uint64_t frame;
  };
  std::vector<Fresh> fresh;
  std::vector<Pair> pairs;         // touching as of the last step, by key
  std::unordered_set<PairKey, PairHash> pair_set;
  std::vector<Pair> scratch_pairs;
  std::unordered_set<PairKey, PairHash> scratch_set;
  uint64_t next_id = 1;
  uint32_t stamp = 0;
  size_t count = 0;

  bool registered(uint32_t slot, uint64_t id) const { return slot < recs.size() && recs[slot].c && recs[slot].id == id; }

  static Solid solid_at(const Collider& c, const Pose& pose) {
    switch (c.shape_) {
      case Collider::Shape::box: return box_solid(static_cast<const BoxCollider&>(c), pose);
      case Collider::Shape::sphere: return sphere_solid(static_cast<const SphereCollider&>(c), pose);
      case Collider::Shape::capsule: return capsule_solid(static_cast<const CapsuleCollider&>(c), pose);
      case Collider::Shape::mover: return mover_solid(static_cast<const CharacterController&>(c), pose);
      case Collider::Shape::bounds: break;
    }
    return bounds_solid(c.world_bounds());
  }
  static Solid current_solid(const Collider& c) {
    if (c.shape_ == Collider::Shape::bounds) return bounds_solid(c.world_bounds());
    return solid_at(c, pose_of(c.object()));
  }
  static ShapeKey key_of(const Collider& c) {
    switch (c.shape_) {
      case Collider::Shape::box: return {c.center, static_cast<const BoxCollider&>(c).size, 0};
      case Collider::Shape::sphere: return {c.center, {static_cast<const SphereCollider&>(c).radius, 0, 0}, 0};
      case Collider::Shape::capsule: {
        auto& k = static_cast<const CapsuleCollider&>(c);
        return {c.center, {k.radius, k.height, 0}, k.direction};
      }
      case Collider::Shape::mover: {
        auto& k = static_cast<const CharacterController&>(c);
        return {c.center, {k.radius, k.height, 0}, 0};
      }
      case Collider::Shape::bounds: break;
    }
    return {c.center, {}, 0};
  }

  // ---- statics in the grid ----

  void insert_static(uint32_t slot) {
    Record& r = recs[slot];
    r.solid = current_solid(*r.c);
    r.bounds = bounds_of(r.solid);
    long cells = 1;
    for (int i = 0; i < 3; ++i) {
      r.lo[i] = cell_of(at(r.bounds.min, i));
      r.hi[i] = cell_of(at(r.bounds.max, i));
      cells *= r.hi[i] - r.lo[i] + 1;
    }
    r.in_grid = cells <= kMaxCells;
    if (!r.in_grid) {
      oversized.push_back(slot);
      return;
    }
    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
      for (int y = r.lo[1]; y <= r.hi[1]; ++y)
        for (int z = r.lo[2]; z <= r.hi[2]; ++z) grid[cell_key(x, y, z)].push_back(slot);
    for (int i = 0; i < 3; ++i) {
      ext_lo[i] = std::min(ext_lo[i], r.lo[i]);
      ext_hi[i] = std::max(ext_hi[i], r.hi[i]);
    }
  }

  void erase_static(uint32_t slot) {
    Record& r = recs[slot];
    if (!r.in_grid) {
      std::erase(oversized, slot);
      return;
    }
    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
      for (int y = r.lo[1]; y <= r.hi[1]; ++y)
        for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
          auto it = grid.find(cell_key(x, y, z));
          if (it == grid.end()) continue;
          auto& v = it->second;
          if (auto at_slot = std::find(v.begin(), v.end(), slot); at_slot != v.end()) {
            *at_slot = v.back();
            v.pop_back();
          }
          if (v.empty()) grid.erase(it);
        }
    r.in_grid = false;
  }

  void make_static(uint32_t slot) {
    Record& r = recs[slot];
    r.moving = false;
    r.body = nullptr;
    const GameObject& o = r.c->object();
    watch[slot] = {&o, r.c, o.parent(), chain_pose(o), key_of(*r.c)};
    insert_static(slot);
    if (r.live_at == kNotLive) {
      r.live_at = static_cast<uint32_t>(live.size());
      live.push_back(slot);
    }
  }

  void drop_live(uint32_t slot) {
    Record& r = recs[slot];
    if (r.live_at == kNotLive) return;
    const uint32_t last = live.back();
    live[r.live_at] = last;
    recs[last].live_at = r.live_at;
    live.pop_back();
    r.live_at = kNotLive;
  }

  void make_moving(uint32_t slot) {
    erase_static(slot);
    drop_live(slot);
    watch[slot] = {};
    recs[slot].moving = true;
    moving.push_back(slot);
  }

  // Off the step, the grid and the queries while its object is inactive; back when active.
  void set_active(Collider* c, bool active) {
    const uint32_t slot = c->slot_;
    if (slot >= recs.size() || recs[slot].c != c) return;
    Record& r = recs[slot];
    if (r.parked != active) return;
    if (!active) {
      r.parked = true;
      if (r.moving) {
        std::erase(moving, slot);
      } else {
        erase_static(slot);
        drop_live(slot);
        watch[slot] = {};
      }
      return;
    }
    r.parked = false;
    if (c->shape_ == Collider::Shape::mover || c->attached_rigidbody()) {
      r.moving = true;
      moving.push_back(slot);
    } else {
      make_static(slot);
    }
    fresh.push_back({{slot, r.id}, engine.frame_count()});
  }

  // Rebuilds a static's cell entries if its transform or shape changed since last time.
  void refresh_static(uint32_t slot) {
    const Watch& w = watch[slot];
    Record& r = recs[slot];
    bool same = w.obj->parent() == w.parent;
    if (same) {
      const Transform& t = w.obj->transform();
      Pose pose = w.parent ? chain_pose(*w.obj) : Pose{t.local_position(), t.local_rotation(), t.local_scale()};
      ShapeKey key = key_of(*w.c);
      // Bit for bit: cheaper than comparing floats, and a NaN cannot make it look changed for ever.
      same = std::memcmp(&pose, &w.pose, sizeof pose) == 0 && std::memcmp(&key, &w.key, sizeof key) == 0;
    }
    if (same && w.c->shape_ == Collider::Shape::bounds) {
      Bounds b = w.c->world_bounds();
      same = b.min == r.bounds.min && b.max == r.bounds.max;
    }
    if (same) return;
    if (r.c->attached_rigidbody()) {  // moved under a body
      make_moving(slot);
      return;
    }
    erase_static(slot);
    make_static(slot);
  }

  // The pass over every static that is not parked, once a step. What it reads is scattered
  // over the objects, so it asks for the memory a few statics ahead. Backwards, since a
  // static that turns moving leaves the list by taking the last one's place.
  void refresh_statics() {
    constexpr size_t kAhead = 8;
    for (size_t i = live.size(); i-- > 0;) {
      if (i >= live.size()) continue;
      if (i >= kAhead)
        if (const Watch& f = watch[live[i - kAhead]]; f.obj) {
          const char* t = reinterpret_cast<const char*>(&f.obj->transform());
          const char* c = reinterpret_cast<const char*>(f.c);
          __builtin_prefetch(t);
          __builtin_prefetch(t + 56);
          __builtin_prefetch(c + 32);
          __builtin_prefetch(c + 72);
        }
      refresh_static(live[i]);
    }
  }

  // Looks again at the statics added this frame or the one before, and forgets older ones.
  void settle_fresh() {
    uint64_t now = engine.frame_count();
    std::erase_if(fresh, [&](const Fresh& f) {
      if (registered(f.s.slot, f.s.id) && !recs[f.s.slot].moving && !recs[f.s.slot].parked) refresh_static(f.s.slot);
      return f.frame + 1 < now;
    });
  }

  // Calls f(slot, record) once for each static whose cells meet `b` (plus the oversized ones).
  template <class F>
  void for_statics(const Bounds& b, F&& f) {
    uint32_t st = ++stamp;
    for (uint32_t slot : oversized) {
      recs[slot].stamp = st;
      f(slot, recs[slot]);
    }
    if (grid.empty()) return;
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::max(cell_of(at(b.min, i)), ext_lo[i]);
      hi[i] = std::min(cell_of(at(b.max, i)), ext_hi[i]);
      if (lo[i] > hi[i]) return;
    }
    for (int x = lo[0]; x <= hi[0]; ++x)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int z = lo[2]; z <= hi[2]; ++z) {
          auto it = grid.find(cell_key(x, y, z));
          if (it == grid.end()) continue;
          for (uint32_t slot : it->second) {
            Record& r = recs[slot];
            if (r.stamp == st) continue;
            r.stamp = st;
            f(slot, r);
          }
        }
  }

  // ---- moving colliders and bodies ----

  // Moving colliders that lost their body turn static; the rest get their body and shape.
  void classify_moving() {
    for (size_t i = 0; i < moving.size();) {
      uint32_t slot = moving[i];
      Record& r = recs[slot];
      r.body = r.c->attached_rigidbody();
      if (!r.body && r.c->shape_ != Collider::Shape::mover) {
        moving.erase(moving.begin() + static_cast<std::ptrdiff_t>(i));
        make_static(slot);
        continue;
      }
      ++i;
    }
  }

  void update_moving_solids() {
    for (uint32_t slot : moving) {
      Record& r = recs[slot];
      r.solid = current_solid(*r.c);
      r.bounds = bounds_of(r.solid);
    }
  }

  void move_bodies(float dt, Vec3 gravity) {
    std::vector<Solid> shapes;
    for (Rigidbody* rb : bodies) {
      if (!rb->alive() || rb->is_kinematic) continue;
      GameObject& o = rb->object();
      if (!o.alive() || !o.active_in_hierarchy()) continue;
      if (rb->use_gravity) rb->velocity += gravity * dt;
      if (rb->drag > 0) rb->velocity = rb->velocity / (1 + rb->drag * dt);
      Vec3 step = rb->velocity * dt;
      shapes.clear();
      for (uint32_t slot : moving) {
        const Record& r = recs[slot];
        if (r.body == rb && !r.c->is_trigger && r.c->counts()) shapes.push_back(translated(current_solid(*r.c), step));
      }
      Vec3 push{};
      for (int pass = 0; pass < kResolvePasses && !shapes.empty(); ++pass) {
        bool touched = false;
        for (const Solid& base : shapes) {
          Solid s = translated(base, push);
          for_statics(bounds_of(s), [&](uint32_t, Record& st) {
            if (st.c->is_trigger || !overlaps(bounds_of(s), st.bounds) || !st.c->counts()) return;
            Contact ct;
            if (!collide(s, st.solid, &ct) || ct.depth <= 0) return;
            Vec3 out = ct.normal * ct.depth;
            push += out;
            s = translated(s, out);
            float into = dot(rb->velocity, ct.normal);
            if (into < 0) rb->velocity -= ct.normal * into;
            touched = true;
          });
        }
        if (!touched) break;
      }
      Transform& t = o.transform();
      t.set_position(t.position() + step + push);
    }
  }

  // ---- trigger contacts ----

  Pair pair_of(uint32_t sa, uint32_t sb) const {
    const Record& a = recs[sa];
    const Record& b = recs[sb];
    bool a_first = a.c->is_trigger && (!b.c->is_trigger || a.id < b.id);
    if (!a_first) std::swap(sa, sb);
    const Record& x = recs[sa];
    const Record& y = recs[sb];
    return {{std::min(x.id, y.id), std::max(x.id, y.id)}, sa, sb, x.id, y.id, x.c, y.c};
  }

  // Can these two make a trigger contact? (Both count, one is a trigger, not the same thing.)
  static bool may_touch(const Record& m, const Record& o) {
    if (!m.c->is_trigger && !o.c->is_trigger) return false;
    if (m.c->object_ptr() == o.c->object_ptr()) return false;
    if (m.body && m.body == o.body) return false;
    return o.c->counts() && overlaps(m.bounds, o.bounds) && collide(m.solid, o.solid, nullptr);
  }

  std::vector<Event> update_triggers() {
    auto& now = scratch_pairs;
    now.clear();
    for (size_t i = 0; i < moving.size(); ++i) {
      uint32_t ms = moving[i];
      Record& m = recs[ms];
      if (!m.c->counts()) continue;
      for_statics(m.bounds, [&](uint32_t ss, Record& s) {
        if (may_touch(m, s)) now.push_back(pair_of(ms, ss));
      });
      for (size_t j = i + 1; j < moving.size(); ++j)
        if (may_touch(m, recs[moving[j]])) now.push_back(pair_of(ms, moving[j]));
    }
    std::sort(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    auto& now_set = scratch_set;
    now_set.clear();
    for (const Pair& p : now) now_set.insert(p.key);
    std::vector<Event> events;
    for (const Pair& p : pairs)
      if (!now_set.count(p.key)) events.push_back({TriggerEvent::exit, p});
    for (const Pair& p : now)
      events.push_back({pair_set.count(p.key) ? TriggerEvent::stay : TriggerEvent::enter, p});
    pairs.swap(now);
    pair_set.swap(now_set);
    return events;
  }

  void dispatch(const std::vector<Event>& events) {
    for (const Event& ev : events) {
      const Pair& p = ev.pair;
      // A side removed since has had its exit already; an enter or a stay also needs both
      // sides still alive (an exit may name one destroyed this frame).
      auto live = [&] {
        if (!registered(p.slot_a, p.id_a) || !registered(p.slot_b, p.id_b)) return false;
        return ev.kind == TriggerEvent::exit || (p.a->alive() && p.b->alive());
      };
      if (!live()) continue;
      tell_trigger(*p.a, recs[p.slot_a].body, *p.b, ev.kind);
      if (!live()) continue;
      tell_trigger(*p.b, recs[p.slot_b].body, *p.a, ev.kind);
    }
  }

  // ---- the mover ----

  unsigned move(CharacterController& cc, Vec3 delta) {
    GameObject& o = cc.object();
    Transform& t = o.transform();
    float dt = engine.in_fixed_step() ? engine.fixed_delta_time() : engine.delta_time();
    Vec3 start = t.position();
    auto finish = [&](Vec3 moved, unsigned flags) {
      cc.collision_flags = flags;
      cc.is_grounded = (flags & kHitBelow) != 0;
      cc.velocity = dt > 0 ? moved / dt : Vec3{};
    };
    if (!cc.counts()) {
      t.set_position(start + delta);
      finish(delta, kMovedFreely);
      return kMovedFreely;
    }
    settle_fresh();
    Solid s0 = current_solid(cc);
    float r = std::max(s0.r, 0.01f);
    Bounds b0 = bounds_of(s0);
    Vec3 margin{r, r, r};
    Bounds sweep{vmin(b0.min, b0.min + delta) - margin, vmax(b0.max, b0.max + delta) + margin};

    struct Candidate {
      uint32_t slot;
      uint64_t id;
      Collider* c;
      Solid s;
      bool hit = false;
    };
    std::vector<Candidate> cands;
    for_statics(sweep, [&](uint32_t slot, Record& st) {
      if (st.c->is_trigger || !overlaps(sweep, st.bounds) || !st.c->counts() || in_subtree(st.c, &o)) return;
      cands.push_back({slot, st.id, st.c, st.solid});
    });
    for (uint32_t slot : moving) {
      Record& m = recs[slot];
      if (m.c == &cc || m.c->is_trigger || !m.c->counts() || in_subtree(m.c, &o)) continue;
      Solid ms = current_solid(*m.c);
      if (overlaps(sweep, bounds_of(ms))) cands.push_back({slot, m.id, m.c, ms});
    }

    // Small substeps (half the radius) so a fast move cannot pass through a thin wall.
    float len = delta.length();
    int n = std::clamp(static_cast<int>(std::ceil(len / (0.5f * r))), 1, kMaxMoveSubsteps);
    Vec3 step = delta / static_cast<float>(n);
    Vec3 dir = delta.normalized();
    Vec3 off{};
    unsigned flags = kMovedFreely;
    std::vector<std::pair<size_t, MoverHit>> hits;
    for (int k = 0; k < n; ++k) {
      off += step;
      for (int pass = 0; pass < kResolvePasses; ++pass) {
        bool touched = false;
        for (size_t i = 0; i < cands.size(); ++i) {
          Contact ct;
          if (!collide(translated(s0, off), cands[i].s, &ct) || ct.depth <= 0) continue;
          off += ct.normal * ct.depth;
          touched = true;
          flags |= ct.normal.y > kGroundNormalY ? kHitBelow : ct.normal.y < -kGroundNormalY ? kHitAbove : kHitSides;
          // Slide: the rest of the move loses what went into the surface.
          float into = dot(step, ct.normal);
          if (into < 0) step -= ct.normal * into;
          if (!cands[i].hit) {
            cands[i].hit = true;
            hits.push_back({i, MoverHit{cands[i].c, ct.point, ct.normal, dir}});
          }
        }
        if (!touched) break;
      }
    }
    t.set_position(start + off);
    finish(off, flags);

    Ref<CharacterController> self(&cc);
    for (auto& [i, hit] : hits) {
      const Candidate& cd = cands[i];
      if (!self || !registered(cd.slot, cd.id) || !cd.c->alive()) continue;
      tell_behaviours(&o, [&](Behaviour& b) {
        if (registered(cd.slot, cd.id) && cd.c->alive()) b.on_mover_hit(hit);
      });
    }
    return flags;
  }

  // ---- queries ----

  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool triggers) {
    float dlen = direction.length();
    if (dlen < kEps || !(max_distance > 0)) return false;
    Vec3 d = direction / dlen;
    settle_fresh();
    float best = max_distance;
    Collider* found = nullptr;
    uint64_t found_id = 0;
    Vec3 found_n{};
    auto consider = [&](Collider* c, uint64_t id, const Solid& s) {
      if ((c->is_trigger && !triggers) || !c->counts()) return;
      float t;
      Vec3 n;
      if (!ray_solid(origin, d, s, t, n)) return;
      if (t > best || (t == best && found && id > found_id)) return;
      best = t;
      found = c;
      found_id = id;
      found_n = n;
    };
    for (uint32_t slot : moving) consider(recs[slot].c, recs[slot].id, current_solid(*recs[slot].c));
    for (uint32_t slot : oversized) consider(recs[slot].c, recs[slot].id, recs[slot].solid);
    walk_ray(origin, d, best, [&](Record& r) { consider(r.c, r.id, r.solid); });
    if (!found) return false;
    if (hit) *hit = {found, origin + d * best, found_n, best};
    return true;
  }

  // Visits the grid's statics cell by cell along the ray, nearest first, until the cells
  // start beyond `limit` (which the visitor may shorten).
  template <class F>
  void walk_ray(Vec3 o, Vec3 d, const float& limit, F&& visit) {
    if (grid.empty()) return;
    // Clip to the part of space the grid has ever used.
    float t0 = 0, t1 = limit;
    for (int i = 0; i < 3; ++i) {
      float lo = static_cast<float>(ext_lo[i]) * kCell, hi = static_cast<float>(ext_hi[i] + 1) * kCell;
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
      c[i] = std::clamp(cell_of(at(p, i)), ext_lo[i], ext_hi[i]);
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
    uint32_t st = ++stamp;
    float t = t0;
    while (t <= t1 && t <= limit) {
      if (auto it = grid.find(cell_key(c[0], c[1], c[2])); it != grid.end())
        for (uint32_t slot : it->second) {
          Record& r = recs[slot];
          if (r.stamp == st) continue;
          r.stamp = st;
          visit(r);
        }
      int ax = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
      t = next[ax];
      next[ax] += delta[ax];
      c[ax] += step[ax];
      if (c[ax] < ext_lo[ax] || c[ax] > ext_hi[ax]) break;
    }
  }

  std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, bool triggers) {
    settle_fresh();
    Solid q;
    q.a = q.b = centre;
    q.r = std::max(0.0f, radius);
    Bounds qb = bounds_of(q);
    std::vector<std::pair<uint64_t, Collider*>> found;
    auto consider = [&](Collider* c, uint64_t id, const Solid& s, const Bounds& b) {
      if ((c->is_trigger && !triggers) || !overlaps(qb, b) || !c->counts()) return;
      if (collide(q, s, nullptr)) found.push_back({id, c});
    };
    for_statics(qb, [&](uint32_t, Record& r) { consider(r.c, r.id, r.solid, r.bounds); });
    for (uint32_t slot : moving) {
      Solid s = current_solid(*recs[slot].c);
      consider(recs[slot].c, recs[slot].id, s, bounds_of(s));
    }
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
  }

  // ---- joining and leaving ----

  void add(Collider* c) {
    if (c->slot_ != Collider::kNoSlot) return;
    uint32_t slot;
    if (!free_slots.empty()) {
      slot = free_slots.back();
      free_slots.pop_back();
    } else {
      slot = static_cast<uint32_t>(recs.size());
      recs.emplace_back();
      watch.emplace_back();
    }
    Record& r = recs[slot];
    r = Record{};
    r.c = c;
    r.id = next_id++;
    c->slot_ = slot;
    ++count;
    if (!c->object().active_in_hierarchy()) {  // joins the step when its object is switched on
      r.parked = true;
      r.moving = c->shape_ == Collider::Shape::mover || c->attached_rigidbody();
      return;
    }
    if (c->shape_ == Collider::Shape::mover || c->attached_rigidbody()) {
      r.moving = true;
      moving.push_back(slot);
    } else {
      make_static(slot);
    }
    fresh.push_back({{slot, r.id}, engine.frame_count()});
  }

  void remove(Collider* c) {
    uint32_t slot = c->slot_;
    if (slot >= recs.size() || recs[slot].c != c) return;
    Record& r = recs[slot];
    if (r.parked) {
    } else if (r.moving) {
      std::erase(moving, slot);
    } else {
      erase_static(slot);
      drop_live(slot);
    }
    // Its contacts end now. The other side hears the exit; so does this collider's own object
    // when only the collider goes (a destroyed object's behaviours hear nothing).
    std::vector<Pair> ended;
    for (const Pair& p : pairs)
      if (p.a == c || p.b == c) {
        ended.push_back(p);
        pair_set.erase(p.key);
      }
    std::erase_if(pairs, [c](const Pair& p) { return p.a == c || p.b == c; });
    // Bodies are cleared from the records as they go, so these are live or null. The
    // parents of a collider going with its object may be freed already: never walk them.
    Rigidbody* own_body = r.body;
    auto body_of = [&](Collider* x, uint32_t s) { return x == c ? own_body : recs[s].body; };
    r = Record{};
    watch[slot] = {};
    free_slots.push_back(slot);
    c->slot_ = Collider::kNoSlot;
    --count;
    for (const Pair& p : ended) {
      // Each side must still be in memory: the one going now is, the other while registered.
      auto there = [&](Collider* x, uint32_t s, uint64_t id) { return x == c || registered(s, id); };
      if (!there(p.a, p.slot_a, p.id_a) || !there(p.b, p.slot_b, p.id_b)) continue;
      tell_trigger(*p.a, body_of(p.a, p.slot_a), *p.b, TriggerEvent::exit);
      if (!there(p.a, p.slot_a, p.id_a) || !there(p.b, p.slot_b, p.id_b)) continue;
      tell_trigger(*p.b, body_of(p.b, p.slot_b), *p.a, TriggerEvent::exit);
    }
  }

  void add(Rigidbody* b) {
    if (std::find(bodies.begin(), bodies.end(), b) != bodies.end()) return;
    bodies.push_back(b);
    // Static colliders under it move with it from the next step.
    std::vector<Collider*> under;
    collect_colliders(b->object(), under);
    for (Collider* c : under)
      if (c->slot_ < recs.size() && recs[c->slot_].c == c && !recs[c->slot_].moving && !recs[c->slot_].parked)
        recheck_body.push_back({c->slot_, recs[c->slot_].id});
  }

  void remove(Rigidbody* b) {
    std::erase(bodies, b);
    // Its colliders find their new body (or turn static) at the next step.
    for (uint32_t slot : moving)
      if (recs[slot].body == b) recs[slot].body = nullptr;
  }

  void step(float dt, Vec3 gravity) {
    for (Slot s : recheck_body)
      if (registered(s.slot, s.id) && !recs[s.slot].moving && !recs[s.slot].parked && recs[s.slot].c->attached_rigidbody())
        make_moving(s.slot);
    recheck_body.clear();
    fresh.clear();
    refresh_statics();
    classify_moving();
    update_moving_solids();
    move_bodies(dt, gravity);
    update_moving_solids();
    dispatch(update_triggers());
  }
};

// ---- colliders ----

Rigidbody* Collider::attached_rigidbody() const {
  for (GameObject* o = object_; o; o = o->parent())
    if (auto* rb = o->get<Rigidbody>()) return rb;
  return nullptr;
}

bool Collider::counts() const {
  return enabled && alive() && object_ && object_->alive() && object_->active_in_hierarchy();
}

void Collider::attached() { object().engine().physics().add(this); }
void Collider::detaching() { object().engine().physics().remove(this); }
void Rigidbody::attached() { object().engine().physics().add(this); }
void Rigidbody::detaching() { object().engine().physics().remove(this); }

Collider::Bounds BoxCollider::world_bounds() const { return bounds_of(box_solid(*this, pose_of(object()))); }
Collider::Bounds SphereCollider::world_bounds() const { return bounds_of(sphere_solid(*this, pose_of(object()))); }
Collider::Bounds CapsuleCollider::world_bounds() const { return bounds_of(capsule_solid(*this, pose_of(object()))); }
Collider::Bounds CharacterController::world_bounds() const {
  return bounds_of(mover_solid(*this, pose_of(object())));
}

unsigned CharacterController::move(Vec3 delta) { return object().engine().physics().move(*this, delta); }

// ---- the physics ----

Physics::Physics(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Colliders still listed are not touched: the engine tears the scenes down first.
Physics::~Physics() = default;

void Physics::step(float dt) { impl_->step(dt, gravity); }

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool hit_triggers) const {
  return impl_->raycast(origin, direction, max_distance, hit, hit_triggers);
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, bool include_triggers) const {
  return impl_->overlap_sphere(center, radius, include_triggers);
}

void Physics::add(Collider* c) { impl_->add(c); }
void Physics::remove(Collider* c) { impl_->remove(c); }
void Physics::add(Rigidbody* b) { impl_->add(b); }
void Physics::remove(Rigidbody* b) { impl_->remove(b); }
size_t Physics::collider_count() const { return impl_->count; }
size_t Physics::watched_count() const { return impl_->live.size() + impl_->moving.size(); }
void Physics::set_active(Collider* c, bool active) { impl_->set_active(c, active); }
unsigned Physics::move(CharacterController& mover, Vec3 delta) { return impl_->move(mover, delta); }

}  // namespace pf
