/*
 * Classes are looked up in the registry by name at run time, and their scene objects, operations
 * and static flags are reached through the entries found. A failed lookup gives null, false or the
 * caller's fallback, so callers can carry on without the class.
 */
#include "riders/race_links.h"

#include <cstdio>

namespace riders {

pf::Behaviour* find_behaviour(const pf::Engine& engine, std::string_view class_name) {
  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find(class_name);
  if (!cls) return nullptr;
  for (pf::Scene* s : engine.loaded_scenes())
    for (auto& o : s->objects()) {
      // Scenes, objects and components are searched in stored order and the first match wins;
      // objects switched off, themselves or through a parent, are passed over.
      if (!o->active_in_hierarchy()) continue;
      for (auto& c : o->components())
        if (c->alive() && c->is_behaviour() && cls->is_instance(*c)) return static_cast<pf::Behaviour*>(c.get());
    }
  return nullptr;
}

bool call_operation(pf::Behaviour* target, std::string_view op) {
  if (!target) return false;
  const pf::ClassInfo* cls = target->class_info();
  const pf::OpInfo* info = cls ? cls->op(op) : nullptr;
  if (!info) {
    // The lengths are passed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s has no operation %.*s\n", static_cast<int>(target->type_name().size()),
                 target->type_name().data(), static_cast<int>(op.size()), op.data());
    return false;
  }
  info->call(*target, 0);
  return true;
}

static const pf::FieldInfo* static_field(std::string_view class_name, std::string_view field) {
  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find(class_name);
  const pf::FieldInfo* f = cls ? cls->field(field) : nullptr;
  // A field that is not static or not boolean counts as missing, for reading and writing alike.
  return f && f->is_static && f->type == pf::FieldType::boolean ? f : nullptr;
}

bool class_flag(std::string_view class_name, std::string_view field, bool fallback) {
  const pf::FieldInfo* f = static_field(class_name, field);
  if (!f) return fallback;
  pf::Value v = f->get(nullptr);
  // The pointer refers to `v`, so `v` must stay in scope while it is read.
  const bool* b = v.as<bool>();
  return b ? *b : fallback;
}

bool set_class_flag(std::string_view class_name, std::string_view field, bool value) {
  const pf::FieldInfo* f = static_field(class_name, field);
  return f && f->set(nullptr, value);
}

}  // namespace riders
