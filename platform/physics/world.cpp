// The physics' records and steps.
//
// Sections (search for the name in brackets):
//   [HOOKS]     telling behaviours of trigger contacts and mover hits
//   [SHAPES]    a collider's solid now, and what it was built from
//   [STATICS]   static colliders: the grid, noticing that one moved
//   [BODIES]    moving colliders and free bodies
//   [TRIGGERS]  trigger contacts: this step's against the last
//   [MOVER]     the character mover
//   [QUERIES]   rays and overlap spheres
//   [JOINING]   colliders and bodies joining and leaving
//   [STEP]      one physics step
#include "platform/physics/world.h"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"

namespace pf::phys {
namespace {

// A contact whose normal points up at least this much (about 45 degrees) is ground.
constexpr float kGroundNormalY = 0.7f;
// Push-out passes per body or mover substep: enough for a corner between two walls and a floor.
constexpr int kResolvePasses = 4;
constexpr int kMaxMoveSubsteps = 32;

// [HOOKS]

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

}  // namespace

// [SHAPES]

Solid World::solid_at(const Collider& c, const Pose& pose) {
  switch (c.shape_) {
    case Collider::Shape::box: return box_solid(static_cast<const BoxCollider&>(c), pose);
    case Collider::Shape::sphere: return sphere_solid(static_cast<const SphereCollider&>(c), pose);
    case Collider::Shape::capsule: return capsule_solid(static_cast<const CapsuleCollider&>(c), pose);
    case Collider::Shape::mover: return mover_solid(static_cast<const CharacterController&>(c), pose);
    case Collider::Shape::bounds: break;
  }
  return bounds_solid(c.world_bounds());
}
Solid World::current_solid(const Collider& c) {
  if (c.shape_ == Collider::Shape::bounds) return bounds_solid(c.world_bounds());
  return solid_at(c, pose_of(c.object()));
}
const Solid& World::solid_now(Record& r) {
  const uint64_t at = chain_moved_at(r.c->object());
  const ShapeKey key = key_of(*r.c);
  if (at != r.now_at || std::memcmp(&key, &r.now_key, sizeof key) != 0 || r.c->shape_ == Collider::Shape::bounds) {
    r.now = current_solid(*r.c);
    r.now_at = at;
    r.now_key = key;
  }
  return r.now;
}

ShapeKey World::key_of(const Collider& c) {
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

// [STATICS]

void World::insert_static(uint32_t slot) {
  Record& r = recs_[slot];
  r.solid = current_solid(*r.c);
  r.bounds = bounds_of(r.solid);
  statics_.insert(slot, r.bounds);
}

void World::erase_static(uint32_t slot) { statics_.erase(slot); }

void World::make_static(uint32_t slot) {
  Record& r = recs_[slot];
  r.moving = false;
  r.body = nullptr;
  const GameObject& o = r.c->object();
  watch_[slot] = {&o, r.c, o.parent(), chain_pose(o), chain_moved_at(o), key_of(*r.c)};
  insert_static(slot);
  if (r.live_at == kNotLive) {
    r.live_at = static_cast<uint32_t>(live_.size());
    live_.push_back(slot);
  }
}

void World::drop_live(uint32_t slot) {
  Record& r = recs_[slot];
  if (r.live_at == kNotLive) return;
  const uint32_t last = live_.back();
  live_[r.live_at] = last;
  recs_[last].live_at = r.live_at;
  live_.pop_back();
  r.live_at = kNotLive;
}

void World::make_moving(uint32_t slot) {
  leave_step(slot);
  recs_[slot].moving = true;
  moving_.push_back(slot);
}

bool World::moves(const Collider& c) { return c.shape_ == Collider::Shape::mover || c.attached_rigidbody(); }

void World::join_step(uint32_t slot) {
  Record& r = recs_[slot];
  if (moves(*r.c)) {
    r.moving = true;
    moving_.push_back(slot);
  } else {
    make_static(slot);
  }
  fresh_.push_back({{slot, r.id}, engine_.frame_count()});
}

void World::leave_step(uint32_t slot) {
  if (recs_[slot].moving) {
    std::erase(moving_, slot);
    return;
  }
  erase_static(slot);
  drop_live(slot);
  watch_[slot] = {};
}

void World::set_active(Collider* c, bool active) {
  const uint32_t slot = c->slot_;
  if (slot >= recs_.size() || recs_[slot].c != c) return;
  Record& r = recs_[slot];
  if (r.parked != active) return;
  r.parked = !active;
  if (active) join_step(slot);
  else leave_step(slot);
}

// Rebuilds a static's cell entries if its transform or shape changed since last time. The
// pose is composed again only when something on its chain was set since it was last taken;
// set to the same values, it still counts as unmoved.
void World::refresh_static(uint32_t slot) {
  Watch& w = watch_[slot];
  Record& r = recs_[slot];
  bool same = w.obj->parent() == w.parent;
  if (same) {
    if (uint64_t at = chain_moved_at(*w.obj); at != w.moved_at) {
      const Transform& t = w.obj->transform();
      Pose pose = w.parent ? chain_pose(*w.obj) : Pose{t.local_position(), t.local_rotation(), t.local_scale()};
      // Bit for bit: cheaper than comparing floats, and a NaN cannot make it look changed for ever.
      same = std::memcmp(&pose, &w.pose, sizeof pose) == 0;
      if (same) w.moved_at = at;
    }
    ShapeKey key = key_of(*w.c);
    same = same && std::memcmp(&key, &w.key, sizeof key) == 0;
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
// over the objects, so it asks for the memory a few statics ahead. Backwards, since a static
// that turns moving leaves the list by taking the last one's place.
void World::refresh_statics() {
  constexpr size_t kAhead = 8;
  for (size_t i = live_.size(); i-- > 0;) {
    if (i >= live_.size()) continue;
    if (i >= kAhead)
      if (const Watch& f = watch_[live_[i - kAhead]]; f.obj) {
        const char* t = reinterpret_cast<const char*>(&f.obj->transform());
        const char* c = reinterpret_cast<const char*>(f.c);
        __builtin_prefetch(t);
        __builtin_prefetch(t + 56);
        __builtin_prefetch(c + 32);
        __builtin_prefetch(c + 72);
      }
    refresh_static(live_[i]);
  }
}

// Looks again at the statics added this frame or the one before, and forgets older ones.
void World::settle_fresh() {
  uint64_t now = engine_.frame_count();
  std::erase_if(fresh_, [&](const Fresh& f) {
    if (registered(f.s.slot, f.s.id) && !recs_[f.s.slot].moving && !recs_[f.s.slot].parked) refresh_static(f.s.slot);
    return f.frame + 1 < now;
  });
}

// Calls f(slot, record) once for each static whose cells meet `b` (plus the oversized ones).
template <class F>
void World::for_statics(const Bounds& b, F&& f) {
  statics_.for_each_near(b, [&](uint32_t slot) { f(slot, recs_[slot]); });
}

// [BODIES]

// Moving colliders that lost their body turn static; the rest get their body and shape.
void World::classify_moving() {
  for (size_t i = 0; i < moving_.size();) {
    uint32_t slot = moving_[i];
    Record& r = recs_[slot];
    r.body = r.c->attached_rigidbody();
    if (!r.body && r.c->shape_ != Collider::Shape::mover) {
      moving_.erase(moving_.begin() + static_cast<std::ptrdiff_t>(i));
      make_static(slot);
      continue;
    }
    ++i;
  }
}

void World::update_moving_solids() {
  for (uint32_t slot : moving_) {
    Record& r = recs_[slot];
    r.solid = current_solid(*r.c);
    r.bounds = bounds_of(r.solid);
  }
}

void World::move_bodies(float dt, Vec3 gravity) {
  std::vector<Solid> shapes;
  for (Rigidbody* rb : bodies_) {
    if (!rb->alive() || rb->is_kinematic) continue;
    GameObject& o = rb->object();
    if (!o.alive() || !o.active_in_hierarchy()) continue;
    if (rb->use_gravity) rb->velocity += gravity * dt;
    if (rb->drag > 0) rb->velocity = rb->velocity / (1 + rb->drag * dt);
    Vec3 step = rb->velocity * dt;
    shapes.clear();
    for (uint32_t slot : moving_) {
      const Record& r = recs_[slot];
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

// [TRIGGERS]

World::Pair World::pair_of(uint32_t sa, uint32_t sb) const {
  const Record& a = recs_[sa];
  const Record& b = recs_[sb];
  bool a_first = a.c->is_trigger && (!b.c->is_trigger || a.id < b.id);
  if (!a_first) std::swap(sa, sb);
  const Record& x = recs_[sa];
  const Record& y = recs_[sb];
  return {{std::min(x.id, y.id), std::max(x.id, y.id)}, sa, sb, x.id, y.id, x.c, y.c};
}

// Can these two make a trigger contact? (Both count, one is a trigger, not the same thing.)
bool World::may_touch(const Record& m, const Record& o) {
  if (!m.c->is_trigger && !o.c->is_trigger) return false;
  if (m.c->object_ptr() == o.c->object_ptr()) return false;
  if (m.body && m.body == o.body) return false;
  return o.c->counts() && overlaps(m.bounds, o.bounds) && collide(m.solid, o.solid, nullptr);
}

std::vector<World::Event> World::update_triggers() {
  auto& now = scratch_pairs_;
  now.clear();
  for (size_t i = 0; i < moving_.size(); ++i) {
    uint32_t ms = moving_[i];
    Record& m = recs_[ms];
    if (!m.c->counts()) continue;
    for_statics(m.bounds, [&](uint32_t ss, Record& s) {
      if (may_touch(m, s)) now.push_back(pair_of(ms, ss));
    });
    for (size_t j = i + 1; j < moving_.size(); ++j)
      if (may_touch(m, recs_[moving_[j]])) now.push_back(pair_of(ms, moving_[j]));
  }
  std::sort(now.begin(), now.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  auto& now_set = scratch_set_;
  now_set.clear();
  for (const Pair& p : now) now_set.insert(p.key);
  std::vector<Event> events;
  for (const Pair& p : pairs_)
    if (!now_set.count(p.key)) events.push_back({TriggerEvent::exit, p});
  for (const Pair& p : now)
    events.push_back({pair_set_.count(p.key) ? TriggerEvent::stay : TriggerEvent::enter, p});
  pairs_.swap(now);
  pair_set_.swap(now_set);
  return events;
}

void World::dispatch(const std::vector<Event>& events) {
  for (const Event& ev : events) {
    const Pair& p = ev.pair;
    // A side removed since has had its exit already; an enter or a stay also needs both
    // sides still alive (an exit may name one destroyed this frame).
    auto live = [&] {
      if (!registered(p.slot_a, p.id_a) || !registered(p.slot_b, p.id_b)) return false;
      return ev.kind == TriggerEvent::exit || (p.a->alive() && p.b->alive());
    };
    if (!live()) continue;
    tell_trigger(*p.a, recs_[p.slot_a].body, *p.b, ev.kind);
    if (!live()) continue;
    tell_trigger(*p.b, recs_[p.slot_b].body, *p.a, ev.kind);
  }
}

// [MOVER]

unsigned World::move(CharacterController& cc, Vec3 delta) {
  GameObject& o = cc.object();
  Transform& t = o.transform();
  float dt = engine_.in_fixed_step() ? engine_.fixed_delta_time() : engine_.delta_time();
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
  for (uint32_t slot : moving_) {
    Record& m = recs_[slot];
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
    tell_behaviours(&o, [&, &hit = hit](Behaviour& b) {
      if (registered(cd.slot, cd.id) && cd.c->alive()) b.on_mover_hit(hit);
    });
  }
  return flags;
}

// [QUERIES]

bool World::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool triggers) {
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
  for (uint32_t slot : moving_) consider(recs_[slot].c, recs_[slot].id, solid_now(recs_[slot]));
  // A static's box is at hand: a ray that cannot reach it skips the exact test.
  auto consider_static = [&](const Record& r) {
    if (ray_may_reach(origin, d, r.bounds, best)) consider(r.c, r.id, r.solid);
  };
  for (uint32_t slot : statics_.oversized()) consider_static(recs_[slot]);
  statics_.walk_ray(origin, d, best, [&](uint32_t slot) { consider_static(recs_[slot]); });
  if (!found) return false;
  if (hit) *hit = {found, origin + d * best, found_n, best};
  return true;
}

std::vector<Collider*> World::overlap_sphere(Vec3 centre, float radius, bool triggers) {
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
  for (uint32_t slot : moving_) {
    Solid s = current_solid(*recs_[slot].c);
    consider(recs_[slot].c, recs_[slot].id, s, bounds_of(s));
  }
  std::sort(found.begin(), found.end());
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// [JOINING]

void World::add(Collider* c) {
  if (c->slot_ != Collider::kNoSlot) return;
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(recs_.size());
    recs_.emplace_back();
    watch_.emplace_back();
  }
  Record& r = recs_[slot];
  r = Record{};
  r.c = c;
  r.id = next_id_++;
  c->slot_ = slot;
  ++count_;
  if (!c->object().active_in_hierarchy()) {  // joins the step when its object is switched on
    r.parked = true;
    r.moving = moves(*c);
    return;
  }
  join_step(slot);
}

void World::remove(Collider* c) {
  uint32_t slot = c->slot_;
  if (slot >= recs_.size() || recs_[slot].c != c) return;
  Record& r = recs_[slot];
  if (!r.parked) leave_step(slot);
  // Its contacts end now. The other side hears the exit; so does this collider's own object
  // when only the collider goes (a destroyed object's behaviours hear nothing).
  std::vector<Pair> ended;
  for (const Pair& p : pairs_)
    if (p.a == c || p.b == c) {
      ended.push_back(p);
      pair_set_.erase(p.key);
    }
  std::erase_if(pairs_, [c](const Pair& p) { return p.a == c || p.b == c; });
  // Bodies are cleared from the records as they go, so these are live or null. The
  // parents of a collider going with its object may be freed already: never walk them.
  Rigidbody* own_body = r.body;
  auto body_of = [&](Collider* x, uint32_t s) { return x == c ? own_body : recs_[s].body; };
  r = Record{};
  watch_[slot] = {};
  free_slots_.push_back(slot);
  c->slot_ = Collider::kNoSlot;
  --count_;
  for (const Pair& p : ended) {
    // Each side must still be in memory: the one going now is, the other while registered.
    auto there = [&](Collider* x, uint32_t s, uint64_t id) { return x == c || registered(s, id); };
    if (!there(p.a, p.slot_a, p.id_a) || !there(p.b, p.slot_b, p.id_b)) continue;
    tell_trigger(*p.a, body_of(p.a, p.slot_a), *p.b, TriggerEvent::exit);
    if (!there(p.a, p.slot_a, p.id_a) || !there(p.b, p.slot_b, p.id_b)) continue;
    tell_trigger(*p.b, body_of(p.b, p.slot_b), *p.a, TriggerEvent::exit);
  }
}

void World::add(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) return;
  bodies_.push_back(b);
  // Static colliders under it move with it from the next step.
  std::vector<Collider*> under;
  collect_colliders(b->object(), under);
  for (Collider* c : under)
    if (c->slot_ < recs_.size() && recs_[c->slot_].c == c && !recs_[c->slot_].moving && !recs_[c->slot_].parked)
      recheck_body_.push_back({c->slot_, recs_[c->slot_].id});
}

void World::remove(Rigidbody* b) {
  std::erase(bodies_, b);
  // Its colliders find their new body (or turn static) at the next step.
  for (uint32_t slot : moving_)
    if (recs_[slot].body == b) recs_[slot].body = nullptr;
}

// [STEP]

void World::step(float dt, Vec3 gravity) {
  for (Slot s : recheck_body_)
    if (registered(s.slot, s.id) && !recs_[s.slot].moving && !recs_[s.slot].parked && recs_[s.slot].c->attached_rigidbody())
      make_moving(s.slot);
  recheck_body_.clear();
  fresh_.clear();
  refresh_statics();
  classify_moving();
  update_moving_solids();
  move_bodies(dt, gravity);
  update_moving_solids();
  dispatch(update_triggers());
}

}  // namespace pf::phys
