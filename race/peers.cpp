/*
 * Lets the race code reach components by registered class, operation and field names instead of
 * their C++ types. A lookup goes from object to component to class info to the named entry, and a
 * gap at one of these steps ends in null, an empty value or false.
 */
#include "race/peers.h"

namespace peers {

namespace {

const pf::FieldInfo* field_of(const pf::Component* c, std::string_view field) {
  if (!c || !c->class_info()) return nullptr;
  return c->class_info()->field(field);
}

}  // namespace

pf::Component* on(pf::GameObject* obj, std::string_view cls) {
  return obj ? obj->get_by_type_name(cls) : nullptr;
}

// An operation that expects an int is refused here, and the overload with arg refuses one that
// does not, so a mismatch returns false and nothing runs. The 0 only fills the parameter.
bool call(pf::Component* c, std::string_view op) {
  if (!c || !c->class_info()) return false;
  const pf::OpInfo* o = c->class_info()->op(op);
  if (!o || o->takes_int) return false;
  o->call(*c, 0);
  return true;
}

bool call(pf::Component* c, std::string_view op, int arg) {
  if (!c || !c->class_info()) return false;
  const pf::OpInfo* o = c->class_info()->op(op);
  if (!o || !o->takes_int) return false;
  o->call(*c, arg);
  return true;
}

pf::Value get(const pf::Component* c, std::string_view field) {
  const pf::FieldInfo* f = field_of(c, field);
  return f ? f->get(c) : pf::Value{};
}

bool set(pf::Component* c, std::string_view field, const pf::Value& v) {
  const pf::FieldInfo* f = field_of(c, field);
  return f && f->set(c, v);
}

pf::Value get_static(std::string_view cls, std::string_view field) {
  const pf::ClassInfo* info = pf::ClassRegistry::instance().find(cls);
  const pf::FieldInfo* f = info ? info->field(field) : nullptr;
  // is_static is tested because get() receives no object here, and an instance field would have
  // nothing to read from.
  return f && f->is_static ? f->get(nullptr) : pf::Value{};
}

bool set_static(std::string_view cls, std::string_view field, const pf::Value& v) {
  const pf::ClassInfo* info = pf::ClassRegistry::instance().find(cls);
  const pf::FieldInfo* f = info ? info->field(field) : nullptr;
  return f && f->is_static && f->set(nullptr, v);
}

// A missing class, a field that is not static and a value that is not an int read as 0, the same
// as a stored 0.
int static_int(std::string_view cls, std::string_view field) {
  pf::Value v = get_static(cls, field);
  const int* i = v.as<int>();
  return i ? *i : 0;
}

bool enable(pf::GameObject* obj, std::string_view cls, bool on_) {
  auto* b = dynamic_cast<pf::Behaviour*>(on(obj, cls));
  if (!b) return false;
  b->set_enabled(on_);
  return true;
}

pf::GameObject* object_field(const pf::Component* c, std::string_view field) {
  return get(c, field).object();
}

}  // namespace peers
