/*
 * Each function looks a name up in the class registry or in a component's class record and then
 * works through the entry it finds. A null component and an unknown name both end in an empty
 * result, so lookups can be nested, as in get(on(o, cls), field), with no check between.
 */
#include "riders/by_name.h"

namespace by_name {

pf::Component* find(const pf::Engine& e, std::string_view cls) {
  const pf::ClassInfo* info = pf::ClassRegistry::instance().find(cls);
  return info ? e.find_instance(*info) : nullptr;
}

pf::Component* on(const pf::GameObject* o, std::string_view cls) { return o ? o->get_by_type_name(cls) : nullptr; }

pf::Value get(const pf::Component* c, std::string_view field) {
  const pf::ClassInfo* info = c ? c->class_info() : nullptr;
  const pf::FieldInfo* f = info ? info->field(field) : nullptr;
  return f ? f->get(c) : pf::Value{};
}

float get_float(const pf::Component* c, std::string_view field, float fallback) {
  pf::Value v = get(c, field);
  float out = fallback;
  // Returns `fallback` itself on failure, so the result doesn't depend on what a failed conversion
  // leaves in `out`.
  return pf::FieldTraits<float>::from(v, out) ? out : fallback;
}

bool set(pf::Component* c, std::string_view field, const pf::Value& v) {
  const pf::ClassInfo* info = c ? c->class_info() : nullptr;
  const pf::FieldInfo* f = info ? info->field(field) : nullptr;
  return f && f->set(c, v);
}

bool call(pf::Component* c, std::string_view op, int arg) {
  const pf::ClassInfo* info = c ? c->class_info() : nullptr;
  const pf::OpInfo* o = info ? info->op(op) : nullptr;
  if (!o) return false;
  o->call(*c, arg);
  return true;
}

}  // namespace by_name
