// The physics' world: its record of every collider (static or moving), the bodies, the
// trigger contacts of the last step, and what one step does. `Physics` (physics.h) is its
// face to the engine and the game; the shapes (shapes.h) and the grid (broad_phase.h) are its
// parts. Internal to platform/physics/.
//
// Records live in slots that are reused; a record's id is never reused, so a slot and an id
// together name one collider for the life of the world, even after its memory was freed and
// given to a new one.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/physics/broad_phase.h"
#include "platform/physics/physics.h"
#include "platform/physics/shapes.h"

namespace pf::phys {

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

// What a static collider's shape was last built from, to notice changes cheaply.
struct ShapeKey {
  Vec3 center{};
  Vec3 dims{};
  int dir = 0;
};

class World {
 public:
  explicit World(Engine& e) : engine_(e) {}

  // One physics step: bodies move, then trigger callbacks run.
  void step(float dt, Vec3 gravity);
  unsigned move(CharacterController& cc, Vec3 delta);
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool triggers);
  std::vector<Collider*> overlap_sphere(Vec3 centre, float radius, bool triggers);
  void add(Collider* c);
  void remove(Collider* c);
  void add(Rigidbody* b);
  void remove(Rigidbody* b);
  size_t collider_count() const { return count_; }
  size_t watched_count() const { return live_.size() + moving_.size(); }
  // Off the step, the grid and the queries while its object is inactive; back when active.
  void set_active(Collider* c, bool active);

 private:
  static constexpr uint32_t kNotLive = UINT32_MAX;
  struct Record {
    Collider* c = nullptr;  // null: a free slot
    uint64_t id = 0;
    bool moving = false;
    // On an inactive object: in no list of the step, the grid or the queries until its object
    // is active again, so colliders of switched-off scenery cost nothing.
    bool parked = false;
    uint32_t live_at = kNotLive;  // statics: index in live_
    Rigidbody* body = nullptr;  // moving colliders: refreshed every step
    // The world shape: cached for statics, current as of the last step for moving ones.
    Solid solid{};
    Bounds bounds{};
    // Moving ones: the shape where it stands now, as the queries last found it, and what it
    // was found from (its chain's stamp and its shape's key).
    Solid now{};
    uint64_t now_at = UINT64_MAX;
    ShapeKey now_key{};
  };
  // What a static's cached shape was built from, looked at every step: kept apart from the
  // records, small and in a row, since this is the one pass over every static.
  struct Watch {
    const GameObject* obj = nullptr;  // null: not a static
    const Collider* c = nullptr;
    const GameObject* parent = nullptr;
    Pose pose{};
    uint64_t moved_at = 0;  // the chain's stamp when `pose` was taken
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
  // Added lately: a collider is often placed just after it is added, and queries in the same
  // frame should see it there before the next step looks.
  struct Fresh {
    Slot s;
    uint64_t frame;
  };

  bool registered(uint32_t slot, uint64_t id) const {
    return slot < recs_.size() && recs_[slot].c && recs_[slot].id == id;
  }
  static Solid solid_at(const Collider& c, const Pose& pose);
  static Solid current_solid(const Collider& c);
  // current_solid() of a moving collider, found again only once its chain or shape changed:
  // a frame asks many rays and the riders stand still between them.
  static const Solid& solid_now(Record& r);
  static ShapeKey key_of(const Collider& c);

  // Statics.
  void insert_static(uint32_t slot);
  void erase_static(uint32_t slot);
  void make_static(uint32_t slot);
  // A static from now on moved under a body.
  void make_moving(uint32_t slot);
  void drop_live(uint32_t slot);
  void refresh_static(uint32_t slot);
  void refresh_statics();
  void settle_fresh();
  template <class F>
  void for_statics(const Bounds& b, F&& f);

  // A mover, or a collider under a body: it moves in the step; every other one is a static.
  static bool moves(const Collider& c);
  // A collider of an active object joins the step, moving or static, and the queries see it
  // from this frame on; switched off or going, it leaves again.
  void join_step(uint32_t slot);
  void leave_step(uint32_t slot);

  // Moving colliders and bodies.
  void classify_moving();
  void update_moving_solids();
  void move_bodies(float dt, Vec3 gravity);

  // Trigger contacts.
  Pair pair_of(uint32_t sa, uint32_t sb) const;
  static bool may_touch(const Record& m, const Record& o);
  std::vector<Event> update_triggers();
  void dispatch(const std::vector<Event>& events);

  Engine& engine_;
  std::vector<Record> recs_;
  std::vector<Watch> watch_;  // by slot, like recs_
  std::vector<uint32_t> free_slots_;
  std::vector<uint32_t> moving_;
  std::vector<uint32_t> live_;  // statics that are not parked: the ones each step looks at
  BroadPhase statics_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Slot> recheck_body_;  // statics whose parents gained a body
  std::vector<Fresh> fresh_;
  std::vector<Pair> pairs_;  // touching as of the last step, by key
  std::unordered_set<PairKey, PairHash> pair_set_;
  std::vector<Pair> scratch_pairs_;
  std::unordered_set<PairKey, PairHash> scratch_set_;
  uint64_t next_id_ = 1;
  size_t count_ = 0;
};

}  // namespace pf::phys
