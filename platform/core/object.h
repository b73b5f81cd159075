// Scene objects, components and behaviours: what every game class is built from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"

namespace pf {

class Engine;
class GameObject;
class Scene;
class Collider;
struct MoverHit;
struct ClassInfo;
class Sequence;

// Lifetime token shared with every Ref to an object; cleared when the object is destroyed,
// so a stale reference reads as null instead of dangling.
struct Life {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  bool alive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 private:
  friend class Engine;
  void mark_dead() { life_->alive = false; }
  std::shared_ptr<Life> life_;
};

// A reference that becomes null when what it points to is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<const Life> life_;
  T* ptr_ = nullptr;
};

template <class T>
class ComponentList;

class Component : public Object {
 public:
  ~Component() override = default;
  GameObject& object() const { return *object_; }
  GameObject* object_ptr() const { return object_; }
  // The engine the component's object belongs to; kept here, as behaviours ask it every frame.
  Engine& engine() const { return *engine_; }
  // The registered class, or null for seam components without one.
  virtual const ClassInfo* class_info() const { return nullptr; }
  // Name used by the inspector and the driver ("Text", "Image", "QuestManager").
  virtual std::string_view type_name() const = 0;
  bool is_behaviour() const { return is_behaviour_; }

 protected:
  // Seam components hook in here to join the engine's lists (the window's, the physics');
  // only the engine calls them, as the component is attached and freed.
  virtual void attached() {}
  virtual void detaching() {}
  // Its object has become active in the scene (attaching to an active object is not told).
  virtual void became_active() {}

  friend class GameObject;
  friend class Engine;
  template <class>
  friend class ComponentList;
  GameObject* object_ = nullptr;
  Engine* engine_ = nullptr;
  size_t list_slot_ = SIZE_MAX;  // index in the engine's list of its kind, for the kinds it lists
  bool is_behaviour_ = false;
};

// A component with lifecycle hooks. Hooks run only while enabled and active in the scene.
class Behaviour : public Component {
 public:
  Behaviour() { is_behaviour_ = true; }
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool active_and_enabled() const;

  // Hooks, in the order the engine calls them through an object's life.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_mover_hit(const MoverHit&) {}
  virtual void on_application_pause(bool) {}
  virtual void on_destroy() {}

  // Runs `seq` until its first wait, then resumes it from the frame (ends with the object).
  void start_sequence(Sequence seq);
  // Ends every running sequence of this behaviour.
  void stop_all_sequences();
  // Calls the registered operation `op` after `delay` game seconds.
  void invoke(std::string_view op, float delay);
  void cancel_invoke(std::string_view op = {});
  bool is_invoking(std::string_view op) const;

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  size_t slot_ = SIZE_MAX;  // index in the engine's behaviour list
  uint64_t join_order_ = 0;  // when it joined the engine; the order its steps run in
  bool awoken_ = false;
  bool in_step_list_ = false;  // the engine's list of behaviours whose steps may run
  bool started_ = false;
  bool start_queued_ = false;
};

class Transform {
 public:
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(Quat r) {
    local_rotation_ = r.normalized();
    moved();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    moved();
  }
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(Vec3 e) {
    local_rotation_ = Quat::euler(e);
    moved();
  }

  Vec3 position() const;
  void set_position(Vec3 world);
  Quat rotation() const;
  void set_rotation(Quat world);
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
  Vec3 lossy_scale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Moves along the object's own axes (self) or the world's.
  void translate(Vec3 delta, bool self = true);
  // Rotates by Euler degrees about the object's own axes (self) or the world's.
  void rotate(Vec3 euler_degrees, bool self = true);
  // Turns so the forward axis points at `target`.
  void look_at(Vec3 target, Vec3 up = Vec3::up());

  Mat4 world_matrix() const;
  Vec3 transform_point(Vec3 local) const;

  // When its local pose or its parent last changed, on its engine's rising count (0: never).
  // The largest up a parent chain tells a watcher whether anything on the chain moved.
  uint64_t moved_at() const { return moved_at_; }

 private:
  friend class GameObject;
  void moved();
  GameObject* owner_ = nullptr;
  uint64_t moved_at_ = 0;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_ = Vec3::one();
};

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t);
  bool compare_tag(std::string_view t) const { return tag_ == t; }

  bool active_self() const { return active_self_; }
  // Active in the scene: it and every parent are active (and it is not destroyed).
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Keeps the world position when `keep_world` is set.
  void set_parent(GameObject* parent, bool keep_world = false);
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A descendant by name, searched depth first (slash-separated paths go down by name).
  GameObject* find_child(std::string_view path) const;

  Scene* scene() const { return scene_; }
  Engine& engine() const { return *engine_; }

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // T may also be an interface a component implements.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // A component of type T on this object or any descendant (depth first), active or not.
  template <class T>
  T* get_in_children() const {
    if (T* t = get<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->get_in_children<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* get_by_type_name(std::string_view type) const;

  // Set while the object waits for its end-of-frame destruction.
  bool destroy_pending() const { return destroy_pending_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  void attach(std::unique_ptr<Component> c);
  // Recomputes active_in_hierarchy for this subtree; returns the objects that changed.
  void refresh_active(bool parent_active, std::vector<GameObject*>& changed);
  void collect_subtree(std::vector<GameObject*>& out);

  Engine* engine_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  size_t tag_slot_ = SIZE_MAX;  // index in the engine's list of objects with its tag
  uint64_t scene_order_ = 0;    // rises along its scene's list of objects
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

using ObjRef = Ref<GameObject>;

// Inline: the frame asks it of every behaviour, several times a frame.
inline bool Behaviour::active_and_enabled() const {
  return enabled_ && object_ && alive() && object_->active_in_hierarchy();
}

}  // namespace pf
