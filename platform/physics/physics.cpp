// The colliders' and bodies' own members, and the physics' face to the engine: each call goes
// to the world (world.h).
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/shapes.h"
#include "platform/physics/world.h"

namespace pf {

// [COLLIDERS]

Rigidbody* Collider::attached_rigidbody() const {
  // The search starts at the collider's own object and climbs, so the nearest body wins: with one
  // on the parent and one on the grandparent, the parent's is returned. A collider on no object
  // gets null.
  for (GameObject* o = object_; o; o = o->parent())
    if (auto* rb = o->get<Rigidbody>()) return rb;
  return nullptr;
}

bool Collider::counts() const {
  // object_ is tested before it is used, so a collider on no object simply does not count.
  return enabled && alive() && object_ && object_->alive() && object_->active_in_hierarchy();
}

void Collider::attached() { object().engine().physics().add(this); }
// The engine is reached through the object, so this has to run while the collider still has one.
void Collider::detaching() { object().engine().physics().remove(this); }
void Rigidbody::attached() { object().engine().physics().add(this); }
void Rigidbody::detaching() { object().engine().physics().remove(this); }

Collider::Bounds BoxCollider::world_bounds() const {
  // The pose is read on each call, so the bounds follow the object's current transform and the
  // collider's current fields; nothing is cached here.
  return phys::bounds_of(phys::box_solid(*this, phys::pose_of(object())));
}
Collider::Bounds SphereCollider::world_bounds() const {
  return phys::bounds_of(phys::sphere_solid(*this, phys::pose_of(object())));
}
Collider::Bounds CapsuleCollider::world_bounds() const {
  return phys::bounds_of(phys::capsule_solid(*this, phys::pose_of(object())));
}
Collider::Bounds CharacterController::world_bounds() const {
  return phys::bounds_of(phys::mover_solid(*this, phys::pose_of(object())));
}

// Physics::move is private and open to this class as a friend; the flags it returns are passed
// back unchanged.
unsigned CharacterController::move(Vec3 delta) { return object().engine().physics().move(*this, delta); }

// [PHYSICS]

Physics::Physics(Engine& engine) : world_(std::make_unique<phys::World>(engine)) {}
// Colliders still listed are not touched: the engine tears the scenes down first.
Physics::~Physics() = default;

// Gravity is handed over on each step, so a change to it applies from the next one.
void Physics::step(float dt) { world_->step(dt, gravity); }

bool Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit* hit, bool hit_triggers) const {
  // The const here does not reach through the unique_ptr, so the world can still update its own
  // records during a query.
  return world_->raycast(origin, direction, max_distance, hit, hit_triggers);
}

std::vector<Collider*> Physics::overlap_sphere(Vec3 center, float radius, bool include_triggers) const {
  return world_->overlap_sphere(center, radius, include_triggers);
}

void Physics::add(Collider* c) { world_->add(c); }
void Physics::remove(Collider* c) { world_->remove(c); }
void Physics::add(Rigidbody* b) { world_->add(b); }
void Physics::remove(Rigidbody* b) { world_->remove(b); }
size_t Physics::collider_count() const { return world_->collider_count(); }
size_t Physics::watched_count() const { return world_->watched_count(); }
// This concerns the object's state only; the collider's own `enabled` flag is tested separately in
// counts().
void Physics::set_active(Collider* c, bool active) { world_->set_active(c, active); }
unsigned Physics::move(CharacterController& mover, Vec3 delta) { return world_->move(mover, delta); }

}  // namespace pf
