#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace pf {

// ---- Behaviour ----

Behaviour::~Behaviour() = default;

// Before attach() sets object_, only the flag changes and the engine is not told.
void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_) return;
  if (on && started_) object_->engine().join_steps(*this);
  object_->engine().on_behaviour_enabled(*this, on);
}

// This and the next four calls go through object(), which dereferences object_, so the behaviour
// must be attached first.
void Behaviour::start_sequence(Sequence seq) { object().engine().start_sequence(*this, std::move(seq)); }
void Behaviour::stop_all_sequences() { object().engine().stop_sequences(*this); }
void Behaviour::invoke(std::string_view op, float delay) { object().engine().invoke(*this, op, delay); }
void Behaviour::cancel_invoke(std::string_view op) { object().engine().cancel_invoke(*this, op); }
bool Behaviour::is_invoking(std::string_view op) const { return object().engine().is_invoking(*this, op); }

// ---- Transform ----

Vec3 Transform::position() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform().transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  if (!p) {
    set_local_position(world);
    return;
  }
  const Transform& pt = p->transform();
  // Undoes the parent's translation, rotation and scale, in that order. With an unrotated parent
  // at x = 10 and scale 2, world x 16 gives local x 3. An axis scaled to zero gets 0 instead of a
  // division by zero.
  Vec3 rel = pt.rotation().inverse() * (world - pt.position());
  Vec3 s = pt.lossy_scale();
  set_local_position({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

Quat Transform::rotation() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? (p->transform().rotation() * local_rotation_).normalized() : local_rotation_;
}

void Transform::set_rotation(Quat world) {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  local_rotation_ = p ? (p->transform().rotation().inverse() * world).normalized() : world.normalized();
  moved();
}

Vec3 Transform::lossy_scale() const {
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? pf::scale(p->transform().lossy_scale(), local_scale_) : local_scale_;
}

void Transform::translate(Vec3 delta, bool self) {
  set_position(position() + (self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 e, bool self) {
  Quat q = Quat::euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  set_rotation(self ? rotation() * q : q * rotation());
}

void Transform::look_at(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  if (dir.length_squared() < 1e-12f) return;
  set_rotation(Quat::look_rotation(dir, up));
}

Mat4 Transform::world_matrix() const {
  Mat4 local = Mat4::trs(local_position_, local_rotation_, local_scale_);
  GameObject* p = owner_ ? owner_->parent() : nullptr;
  return p ? p->transform().world_matrix() * local : local;
}

Vec3 Transform::transform_point(Vec3 local) const { return world_matrix().transform_point(local); }

// Only this transform is stamped; its children keep their own stamps although their world pose
// changes too.
void Transform::moved() { moved_at_ = owner_ ? owner_->engine().next_move_stamp() : 0; }

// ---- GameObject ----

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  transform_.owner_ = this;
}

GameObject::~GameObject() {
  engine_->untag(*this);
  // Reverse order: later components may depend on earlier ones.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) engine_->forget_component(**it);
  components_.clear();
}

void GameObject::set_tag(std::string t) {
  if (t == tag_) return;
  // untag() runs while tag_ still holds the old tag, index_tag() once it holds the new one.
  engine_->untag(*this);
  tag_ = std::move(t);
  engine_->index_tag(*this);
}

void GameObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  if (!alive()) return;
  std::vector<GameObject*> changed;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : (scene_ && scene_->live()), changed);
  for (GameObject* o : changed) engine_->on_active_changed(*o, o->active_in_hierarchy_);
}

void GameObject::refresh_active(bool parent_active, std::vector<GameObject*>& changed) {
  bool now = active_self_ && parent_active && alive();
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    changed.push_back(this);
    if (now) {
      for (auto& c : components_) {
        if (!c->is_behaviour())
          c->became_active();
        else if (static_cast<Behaviour*>(c.get())->started_)
          engine_->join_steps(*static_cast<Behaviour*>(c.get()));
      }
    }
  }
  for (GameObject* c : children_) c->refresh_active(now, changed);
}

void GameObject::collect_subtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (GameObject* c : children_) c->collect_subtree(out);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, as both values depend on the old parent.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.moved();
  // Without this the local pose stays and the object shifts with its new parent. The local scale
  // is kept either way.
  if (keep_world) {
    transform_.set_position(wp);
    transform_.set_rotation(wr);
  }
  std::vector<GameObject*> changed;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : (scene_ && scene_->live()), changed);
  for (GameObject* o : changed) engine_->on_active_changed(*o, o->active_in_hierarchy_);
}

// Each part is matched only against the direct children of the object reached so far, and the
// first live match is final: if two children are named "a" and only the second holds "b", "a/b"
// returns null. An empty path also returns null.
GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : at->children_)
      if (c->alive() && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->engine_ = engine_;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Comes last, so that the engine gets a component which has its object set and is already in the
  // list.
  engine_->on_component_added(ref);
}

Component* GameObject::get_by_type_name(std::string_view type) const {
  for (auto& c : components_)
    if (c->alive() && c->type_name() == type) return c.get();
  return nullptr;
}

}  // namespace pf
