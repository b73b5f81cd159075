// The properties of the object model itself: every object's, every behaviour's, and the
// engine's clock (the class `time`).
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace pf {

// Defined here, beside the objects' own block, so that whatever reads an object's properties
// also links the block that registers them.
ClassInfo& ClassRegistry::objects() { return objects_; }

PF_OBJECT_PROPERTIES(core) {
  c.property("active", &GameObject::active_self, &GameObject::set_active)
      .property("shown", &GameObject::active_in_hierarchy)
      .property("name", &GameObject::name, &GameObject::set_name)
      .property("tag", &GameObject::tag, &GameObject::set_tag)
      .property(
          "position", [](const GameObject& o) { return o.transform().position(); },
          [](GameObject& o, Vec3 p) { o.transform().set_position(p); })
      .property(
          "rotation", [](const GameObject& o) { return o.transform().euler_angles(); },
          [](GameObject& o, Vec3 e) { o.transform().set_euler_angles(e); })
      .property(
          "local_position", [](const GameObject& o) { return o.transform().local_position(); },
          [](GameObject& o, Vec3 p) { o.transform().set_local_position(p); })
      .property(
          "local_rotation", [](const GameObject& o) { return o.transform().local_euler_angles(); },
          [](GameObject& o, Vec3 e) { o.transform().set_local_euler_angles(e); });
}

PF_REGISTER_BASE(Behaviour) { c.property("enabled", &Behaviour::enabled, &Behaviour::set_enabled); }

// The engine's clock as a class of its own: `time.scale` and friends need no instance.
struct EngineTime {};

[[maybe_unused]] static const bool pf_registered_time = register_class<EngineTime>("time", [](ClassBuilder<EngineTime>& c) {
  c.engine_property("scale", &Engine::time_scale, &Engine::set_time_scale)
      .engine_property("game", [](const Engine& e) { return static_cast<float>(e.time()); })
      .engine_property("real", [](const Engine& e) { return static_cast<float>(e.real_time()); });
});

}  // namespace pf
