// Physics: colliders (box, sphere, capsule), trigger volumes, free bodies with gravity,
// a character mover, ray casts and overlap spheres.
//
// A collider counts while its `enabled` flag is set and its object is alive and active in
// the scene. One whose object is inactive is set aside: no step, query or trigger looks at it
// until its object is active again, so a scene can hold many switched-off colliders for free. A collider with a Rigidbody on its object or a parent, and every
// CharacterController, is moving; every other collider is static. Static colliders sit in a
// uniform grid that is only touched again when their transform or shape changes, so
// thousands of them cost little; only moving colliders look into it each step.
//
// Trigger contacts: a trigger collider and another collider that overlap report entered
// once, stays every physics step while they overlap, exited once when they stop (or one of
// them stops counting or goes), provided one side is moving. Both objects' behaviours hear
// of it. When one side is deactivated or destroyed only the other side hears the exit.
//
// Static colliders moved by game code are seen by the physics from its next step; one added
// this frame or the one before is looked at again by every query until then, so one placed
// just after it was added is found where it was put.
//
// Inside: shapes.h (solids, contacts, rays), broad_phase.h (the grid of statics), world.h
// (the records and the step); this header is all the game needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

class Engine;
class Rigidbody;
class CharacterController;
class Physics;
namespace phys {
class World;
}

class Collider : public Component {
 public:
  bool enabled = true;
  bool is_trigger = false;
  Vec3 center{};  // in the object's local space

  // World-space bounds.
  struct Bounds {
    Vec3 min, max;
  };
  virtual Bounds world_bounds() const = 0;
  // The body on this object or its nearest parent with one.
  Rigidbody* attached_rigidbody() const;
  // Takes part in the physics now: enabled, on a live object active in the scene.
  bool counts() const;

  void attached() override;
  void detaching() override;

 protected:
  // How the physics sees the shape; `bounds` treats world_bounds() as a solid box, for
  // colliders made outside this file.
  enum class Shape : uint8_t { bounds, box, sphere, capsule, mover };
  Collider() = default;
  explicit Collider(Shape s) : shape_(s) {}

 private:
  friend class phys::World;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  Shape shape_ = Shape::bounds;
  uint32_t slot_ = kNoSlot;  // the physics' record of this collider
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::box) {}
  Vec3 size = Vec3::one();
  std::string_view type_name() const override { return "BoxCollider"; }
  Bounds world_bounds() const override;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::sphere) {}
  float radius = 0.5f;
  std::string_view type_name() const override { return "SphereCollider"; }
  Bounds world_bounds() const override;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::capsule) {}
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // 0 x, 1 y, 2 z
  std::string_view type_name() const override { return "CapsuleCollider"; }
  Bounds world_bounds() const override;
};

// A free body: gravity and velocity move it each physics step unless kinematic. It is
// pushed out of solid static colliders, losing the speed it had into them.
class Rigidbody : public Component {
 public:
  Vec3 velocity{};
  bool use_gravity = true;
  bool is_kinematic = false;
  float mass = 1;
  float drag = 0;  // per second: speed is divided by (1 + drag * dt) each step
  std::string_view type_name() const override { return "Rigidbody"; }
  void add_force(Vec3 f) { velocity += f / (mass > 0 ? mass : 1); }
  void attached() override;
  void detaching() override;
};

struct MoverHit {
  Collider* collider = nullptr;
  Vec3 point{};   // on the collider's surface
  Vec3 normal{};  // away from the collider, towards the mover
  Vec3 move_direction{};
};

// What a move ran into, as bits.
enum MoveFlags : unsigned {
  kMovedFreely = 0,
  kHitSides = 1,
  kHitAbove = 2,
  kHitBelow = 4,
};

// The character mover: an upright capsule that moves by a requested amount, stopped by solid
// colliders and sliding along them; each collider touched is reported to the behaviours on
// the mover's object.
class CharacterController : public Collider {
 public:
  CharacterController() : Collider(Shape::mover) {}
  float radius = 0.5f;
  float height = 2;  // end to end, caps included
  bool is_grounded = false;  // the last move was stopped from below
  Vec3 velocity{};           // of the last move: distance moved / frame time
  unsigned collision_flags = kMovedFreely;  // of the last move
  std::string_view type_name() const override { return "CharacterController"; }
  Bounds world_bounds() const override;
  // Returns the MoveFlags of what was hit; reports hits through on_mover_hit. A mover that
  // does not count (disabled or inactive) moves its object without colliding.
  unsigned move(Vec3 delta);
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
};

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  Vec3 gravity{0, -9.81f, 0};

  // One physics step: free bodies move, then trigger callbacks (exits, then enters and
  // stays) run.
  void step(float dt);

  // The nearest collider along the ray; a ray that starts inside a collider does not hit it.
  bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit = nullptr,
               bool hit_triggers = false) const;
  // Colliders whose shape meets the sphere, in the order they were added.
  std::vector<Collider*> overlap_sphere(Vec3 center, float radius, bool include_triggers = true) const;

  // Kept by the colliders and bodies themselves.
  void add(Collider* c);
  void remove(Collider* c);
  void add(Rigidbody* b);
  void remove(Rigidbody* b);

  // Colliders known to the physics, counting or not.
  size_t collider_count() const;
  // Colliders a step looks at: every one whose object is active. Those on inactive objects
  // are set aside and cost a step nothing.
  size_t watched_count() const;
  // Told by the engine when a collider's object becomes active or inactive in the scene.
  void set_active(Collider* c, bool active);

 private:
  friend class CharacterController;
  unsigned move(CharacterController& mover, Vec3 delta);

  std::unique_ptr<phys::World> world_;
};

}  // namespace pf
