// The class registry: every behaviour class registers, once, its fields and operations by
// name. Scene content, buttons, delayed calls, the headless driver and the inspector all go
// through it.
//
//   class VideoLogoC : public pf::Behaviour {
//     PF_BEHAVIOUR(VideoLogoC)
//    public:
//     float startGameAfterSec = 5;
//   };
//   PF_REGISTER(VideoLogoC) { c.field("startGameAfterSec", &VideoLogoC::startGameAfterSec); }
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

struct Value;
using ValueList = std::vector<Value>;

// A field's value as the registry hands it around.
struct Value {
  std::variant<std::monostate, bool, int, float, std::string, Vec3, ObjRef, Ref<Component>,
               std::shared_ptr<ValueList>>
      v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(static_cast<float>(d)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(Vec3 x) : v(x) {}
  Value(ObjRef o) : v(std::move(o)) {}
  Value(Ref<Component> c) : v(std::move(c)) {}
  Value(ValueList l) : v(std::make_shared<ValueList>(std::move(l))) {}

  template <class T>
  const T* as() const { return std::get_if<T>(&v); }
  bool is_null() const;
  const ValueList* list() const {
    auto* p = std::get_if<std::shared_ptr<ValueList>>(&v);
    return p ? p->get() : nullptr;
  }
  // The object a value refers to: an object itself, or the object a component sits on.
  GameObject* object() const;
};

// The driver's printed form: 84.3, 120, true, "text", (1, 2, 3), an object's name, null.
std::string format_value(const Value& v);
std::string format_number(float f);
std::string quote_text(std::string_view s);

enum class FieldType { boolean, integer, real, text, vec3, object, component, list };

struct FieldInfo {
  std::string name;
  FieldType type;
  FieldType element_type = FieldType::integer;  // for lists
  bool is_static = false;
  std::function<Value(const Component*)> get;
  // Returns false (and changes nothing) when the value has the wrong type.
  std::function<bool(Component*, const Value&)> set;
  // Class-wide fields: back to the value they had when the program started.
  std::function<void()> reset;
};

struct OpInfo {
  std::string name;
  bool takes_int = false;
  std::function<void(Component&, int)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component&(GameObject&)> create;
  std::function<bool(const Component&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

class ClassRegistry {
 public:
  static ClassRegistry& instance();
  void add(std::unique_ptr<ClassInfo> info);
  const ClassInfo* find(std::string_view name) const;
  // A new launch in the same process: every class-wide field back to its starting value.
  void reset_static_fields() const;
  const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& all() const { return classes_; }

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

// Conversions between C++ field types and Values.
template <class T>
struct FieldTraits;

template <> struct FieldTraits<bool> {
  static constexpr FieldType type = FieldType::boolean;
  static Value to(bool b) { return b; }
  static bool from(const Value& v, bool& out) {
    if (auto* p = v.as<bool>()) { out = *p; return true; }
    if (auto* i = v.as<int>(); i && (*i == 0 || *i == 1)) { out = *i == 1; return true; }
    return false;
  }
};
template <> struct FieldTraits<int> {
  static constexpr FieldType type = FieldType::integer;
  static Value to(int i) { return i; }
  static bool from(const Value& v, int& out) {
    if (auto* p = v.as<int>()) { out = *p; return true; }
    return false;
  }
};
template <> struct FieldTraits<float> {
  static constexpr FieldType type = FieldType::real;
  static Value to(float f) { return f; }
  static bool from(const Value& v, float& out) {
    if (auto* p = v.as<float>()) { out = *p; return true; }
    if (auto* i = v.as<int>()) { out = static_cast<float>(*i); return true; }
    return false;
  }
};
template <> struct FieldTraits<std::string> {
  static constexpr FieldType type = FieldType::text;
  static Value to(const std::string& s) { return s; }
  static bool from(const Value& v, std::string& out) {
    if (auto* p = v.as<std::string>()) { out = *p; return true; }
    return false;
  }
};
template <> struct FieldTraits<Vec3> {
  static constexpr FieldType type = FieldType::vec3;
  static Value to(Vec3 x) { return x; }
  static bool from(const Value& v, Vec3& out) {
    if (auto* p = v.as<Vec3>()) { out = *p; return true; }
    return false;
  }
};
template <> struct FieldTraits<ObjRef> {
  static constexpr FieldType type = FieldType::object;
  static Value to(const ObjRef& o) { return o; }
  static bool from(const Value& v, ObjRef& out) {
    if (v.is_null()) { out = nullptr; return true; }
    if (auto* p = v.as<ObjRef>()) { out = *p; return true; }
    return false;
  }
};
template <class C>
struct FieldTraits<Ref<C>> {
  static constexpr FieldType type = FieldType::component;
  static Value to(const Ref<C>& r) { return Ref<Component>(r.get()); }
  static bool from(const Value& v, Ref<C>& out) {
    if (v.is_null()) { out = nullptr; return true; }
    if (auto* p = v.as<Ref<Component>>()) {
      if (!p->get()) { out = nullptr; return true; }
      if (auto* c = dynamic_cast<C*>(p->get())) { out = c; return true; }
      return false;
    }
    if (auto* o = v.as<ObjRef>(); o && o->get()) {  // an object: take its component of that type
      if (auto* c = (*o)->template get<C>()) { out = c; return true; }
    }
    return false;
  }
};
template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldType type = FieldType::list;
  static constexpr FieldType element = FieldTraits<E>::type;
  static Value to(const std::vector<E>& xs) {
    ValueList l;
    l.reserve(xs.size());
    for (const auto& x : xs) l.push_back(FieldTraits<E>::to(x));
    return l;
  }
  static bool from(const Value& v, std::vector<E>& out) {
    auto* l = v.list();
    if (!l) return false;
    std::vector<E> tmp(l->size());
    for (size_t i = 0; i < l->size(); ++i)
      if (!FieldTraits<E>::from((*l)[i], tmp[i])) return false;
    out = std::move(tmp);
    return true;
  }
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class F>
  ClassBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<F>::type;
    if constexpr (FieldTraits<F>::type == FieldType::list) f.element_type = FieldTraits<F>::element;
    f.get = [member](const Component* c) { return FieldTraits<F>::to(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const Value& v) { return FieldTraits<F>::from(v, static_cast<T*>(c)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A class-wide field (a static member).
  template <class F>
  ClassBuilder& static_field(std::string name, F* var) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<F>::type;
    f.is_static = true;
    f.get = [var](const Component*) { return FieldTraits<F>::to(*var); };
    f.set = [var](Component*, const Value& v) { return FieldTraits<F>::from(v, *var); };
    f.reset = [var, initial = *var] { *var = initial; };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)()) {
    info_.ops.push_back({std::move(name), false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& op(std::string name, void (T::*fn)(int)) {
    info_.ops.push_back({std::move(name), true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
inline const ClassInfo* registered_class = nullptr;

template <class T>
bool register_class(const char* name, void (*fill)(ClassBuilder<T>&)) {
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->type = typeid(T);
  info->create = [](GameObject& o) -> Component& { return o.add<T>(); };
  info->is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  ClassBuilder<T> b(*info);
  fill(b);
  registered_class<T> = info.get();
  ClassRegistry::instance().add(std::move(info));
  return true;
}

}  // namespace pf

// Inside a behaviour class: its registered name and class.
#define PF_BEHAVIOUR(T)                                                              \
 public:                                                                             \
  static constexpr const char* kTypeName = #T;                                       \
  std::string_view type_name() const override { return kTypeName; }                 \
  const ::pf::ClassInfo* class_info() const override { return ::pf::registered_class<T>; } \
                                                                                     \
 private:

// In the class's .cpp file: the registration block.
#define PF_REGISTER(T)                                                              \
  static void pf_fill_##T(::pf::ClassBuilder<T>& c);                                \
  [[maybe_unused]] static const bool pf_registered_##T = ::pf::register_class<T>(#T, &pf_fill_##T); \
  static void pf_fill_##T([[maybe_unused]] ::pf::ClassBuilder<T>& c)
