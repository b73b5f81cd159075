#include "platform/core/registry.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/core/events.h"

namespace pf {

bool Value::is_null() const {
  if (std::holds_alternative<std::monostate>(v)) return true;
  // A reference that holds nothing counts as null too, which lets FieldTraits clear a reference
  // field from either kind of empty reference.
  if (auto* o = as<ObjRef>()) return !o->get();
  if (auto* c = as<Ref<Component>>()) return !c->get();
  return false;
}

GameObject* Value::object() const {
  if (auto* o = as<ObjRef>()) return o->get();
  if (auto* c = as<Ref<Component>>(); c && c->get()) return (*c)->object_ptr();
  return nullptr;
}

std::string format_number(float f) { return format_number(static_cast<double>(f)); }

// Three decimals, then trailing zeros and a bare point go: 84.3 prints as "84.300" and becomes
// "84.3". For 120 the point stops the trimming, so "120.000" ends as "120", not "12".
std::string format_number(double f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[352];  // %.3f of the largest double
  std::snprintf(buf, sizeof buf, "%.3f", f);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // Small negatives round to this: -0.0001 prints as "-0.000" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string quote_text(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"') out += "\\\"";
    else append_escaped(out, ch);
  }
  out += '"';
  return out;
}

std::string format_value(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return format_number(f); }
    std::string operator()(double d) const { return format_number(d); }
    std::string operator()(const std::string& s) const { return quote_text(s); }
    std::string operator()(Vec3 x) const {
      return "(" + format_number(x.x) + ", " + format_number(x.y) + ", " + format_number(x.z) + ")";
    }
    std::string operator()(const ObjRef& o) const { return o ? o->name() : "null"; }
    std::string operator()(const Ref<Component>& c) const { return c ? c->object().name() : "null"; }
    std::string operator()(const std::shared_ptr<ValueList>& l) const {
      std::string out = "[";
      // A null list pointer prints as "[]".
      for (size_t i = 0; l && i < l->size(); ++i) {
        if (i) out += ", ";
        out += format_value((*l)[i]);
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, v.v);
}

int RecordInfo::find(std::string_view n) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == n) return static_cast<int>(i);
  return -1;
}

std::string RecordInfo::field_names() const {
  std::string out;
  for (const Field& f : fields) out += (out.empty() ? "" : ", ") + f.name;
  return out;
}

void check_record(const RecordInfo& info) {
  if (info.wraps && info.fields.size() != 1)
    throw std::logic_error("record " + info.name + " wraps a field but has " + std::to_string(info.fields.size()));
  for (size_t i = 0; i < info.fields.size(); ++i)
    if (info.find(info.fields[i].name) != static_cast<int>(i))
      throw std::logic_error("record " + info.name + " has two fields named " + info.fields[i].name);
}

// The nearest class wins, so an own field hides a base field of the same name.
const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base_class())
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

// Returns a copy because a run-time name has no stored FieldInfo. With named_get set, every name
// yields a result, even one the class does not know.
std::optional<FieldInfo> ClassInfo::property(std::string_view n) const {
  if (const FieldInfo* f = field(n)) return *f;
  if (!named_get) return std::nullopt;
  FieldInfo f;
  f.name = std::string(n);
  f.type = FieldType::any;
  // The lambda keeps its own copy of the name, since the caller's view may be gone when it runs.
  f.get = [get = named_get, name = f.name](const Subject& s) { return get(s, name); };
  if (named_set)
    f.set = [set = named_set, name = f.name](const Subject& s, const Value& v) { return set(s, name, v); };
  return f;
}

std::vector<const FieldInfo*> ClassInfo::all_fields() const {
  std::vector<const FieldInfo*> out;
  if (const ClassInfo* b = base_class()) out = b->all_fields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

// Unlike field(), this does not search the base class.
const OpInfo* ClassInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
  // Built on first call, so blocks in any source file can register whatever their initialisation
  // order.
  static ClassRegistry r = [] {
    ClassRegistry made;
    made.objects_.name = "GameObject";
    made.objects_.type = typeid(GameObject);
    made.objects_.is_instance = [](const Component&) { return false; };
    return made;
  }();
  return r;
}

void ClassRegistry::add_base(std::unique_ptr<ClassInfo> info) { bases_.push_back(std::move(info)); }

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
  // Copied first, because info is moved from in the same call that needs the key.
  std::string name = info->name;
  if (classes_.count(name)) throw std::logic_error("class registered twice: " + name);
  classes_.emplace(std::move(name), std::move(info));
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

}  // namespace pf
