#include "platform/core/registry.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace pf {

bool Value::is_null() const {
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (auto* o = as<ObjRef>()) return !o->get();
  if (auto* c = as<Ref<Component>>()) return !c->get();
  return false;
}

GameObject* Value::object() const {
  if (auto* o = as<ObjRef>()) return o->get();
  if (auto* c = as<Ref<Component>>(); c && c->get()) return (*c)->object_ptr();
  return nullptr;
}

std::string format_number(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(f));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string quote_text(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default: out += ch;
    }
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
    std::string operator()(const std::string& s) const { return quote_text(s); }
    std::string operator()(Vec3 x) const {
      return "(" + format_number(x.x) + ", " + format_number(x.y) + ", " + format_number(x.z) + ")";
    }
    std::string operator()(const ObjRef& o) const { return o ? o->name() : "null"; }
    std::string operator()(const Ref<Component>& c) const { return c ? c->object().name() : "null"; }
    std::string operator()(const std::shared_ptr<ValueList>& l) const {
      std::string out = "[";
      for (size_t i = 0; l && i < l->size(); ++i) {
        if (i) out += ", ";
        out += format_value((*l)[i]);
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, v.v);
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry r;
  return r;
}

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
  std::string name = info->name;
  if (classes_.count(name)) throw std::logic_error("class registered twice: " + name);
  classes_.emplace(std::move(name), std::move(info));
}

void ClassRegistry::reset_static_fields() const {
  for (auto& [name, cls] : classes_)
    for (auto& f : cls->fields)
      if (f.reset) f.reset();
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

}  // namespace pf
