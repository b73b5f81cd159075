// The class registry: every class registers, once, its fields, properties and operations by
// name. Scene content, buttons, delayed calls, the headless driver and the inspector all go
// through it, so a value the driver can read is exactly a registered one.
//
//   class VideoLogoC : public pf::Behaviour {
//     PF_BEHAVIOUR(VideoLogoC)
//    public:
//     float startGameAfterSec = 5;
//   };
//   PF_REGISTER(VideoLogoC) { c.field("startGameAfterSec", &VideoLogoC::startGameAfterSec); }
//
// Platform components register the same way with PF_REGISTER_COMPONENT, beside their type
// (`c.property("fill", &Image::fill_amount, &Image::set_fill_amount)`); the properties every
// object has (`active`, `position`, ...) with PF_OBJECT_PROPERTIES. A field is a data member, a
// property goes through the class's own functions; readers see no difference.
//
// Sections (search for the name in brackets):
//   [VALUES]    a field's value as the registry hands it around, and its printed form
//   [CLASSES]   what a class registered: fields, properties, operations; the registry
//   [TRAITS]    conversions between C++ field types and values
//   [RECORDS]   plain structs a field holds, described once by their fields' names
//   [BUILDER]   the registration block's builder
//   [MACROS]    PF_BEHAVIOUR, PF_REGISTER, PF_RECORD and the platform's own blocks
#pragma once

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

// [VALUES]

struct Value;
using ValueList = std::vector<Value>;

// A field's value as the registry hands it around.
struct Value {
  std::variant<std::monostate, bool, int, float, double, std::string, Vec3, ObjRef, Ref<Component>,
               std::shared_ptr<ValueList>>
      v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(d) {}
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
std::string format_number(double d);
std::string quote_text(std::string_view s);

enum class FieldType { boolean, integer, real, text, vec3, object, component, list, any };

struct RecordInfo;

// What a path finds inside a value: a record's fields by name, or a list's elements. A value
// with nothing named inside it (a number, a list of objects) has no shape: null.
struct ValueShape {
  const RecordInfo* record = nullptr;   // the value is this record
  const ValueShape* element = nullptr;  // the value is a list of these
};

// A record as paths see it ([RECORDS]): its fields, in the order its value lists them.
struct RecordInfo {
  struct Field {
    std::string name;
    const ValueShape* shape = nullptr;
  };
  std::string name;  // the struct's own name: "SetEnvs"
  std::vector<Field> fields;
  // The record reads and writes as its one field's value, not as a list holding it.
  bool wraps = false;

  // The position of field `n` in the value, or -1.
  int find(std::string_view n) const;
  // "name, Objects": for the error that names a field the record does not have.
  std::string field_names() const;
};

// [CLASSES]

// What a field or property is read from or written to: an instance of its class (a component
// or an object) in the engine that runs it. Class-wide values need no instance; the engine's
// own (`time.scale`) need only the engine.
struct Subject {
  Engine* engine = nullptr;
  Object* self = nullptr;

  Subject() = default;
  Subject(Object* s) : self(s) {}  // a component or object stands for itself
  Subject(Component* c) : engine(c ? &c->engine() : nullptr), self(c) {}  // ... in its engine
  Subject(GameObject* o) : engine(o ? &o->engine() : nullptr), self(o) {}
  Subject(Engine& e, Object* s = nullptr) : engine(&e), self(s) {}
};

struct FieldInfo {
  std::string name;
  FieldType type;
  FieldType element_type = FieldType::integer;  // for lists
  bool is_static = false;                       // class-wide: needs no instance
  std::function<Value(const Subject&)> get;
  // Returns false (and changes nothing) when the value has the wrong type. Null: read only.
  std::function<bool(const Subject&, const Value&)> set;
  // Not empty: a way in to one of an object's components (`audio` -> "audio source"). A path
  // goes on below it, and an object without that component is an error naming it.
  std::string part;
  // What is inside the value, for a path that goes on below it (`SetEnv[2].Objects`).
  const ValueShape* shape = nullptr;
};

struct OpInfo {
  std::string name;
  bool takes_int = false;
  std::function<void(Component&, int)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<Component&(GameObject&)> create;  // null for what is not a component
  std::function<bool(const Component&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // The family's shared properties (every behaviour's `enabled`), looked up after the class's
  // own. Read through the pointer at look-up time, so registration order does not matter.
  const ClassInfo* const* base = nullptr;
  // Platform components: below one, a path also reaches its object's properties, so a widget
  // field reads like the widget's object. Game behaviours keep to their own names.
  bool reaches_object = false;
  // Values named at run time (an animator's parameters): every name that is no field.
  std::function<Value(const Subject&, std::string_view)> named_get;
  std::function<bool(const Subject&, std::string_view, const Value&)> named_set;

  const ClassInfo* base_class() const { return base ? *base : nullptr; }
  // Own fields, then the base's.
  const FieldInfo* field(std::string_view n) const;
  // A field, else a value named at run time.
  std::optional<FieldInfo> property(std::string_view n) const;
  // Every field, the base's first.
  std::vector<const FieldInfo*> all_fields() const;
  const OpInfo* op(std::string_view n) const;
};

class ClassRegistry {
 public:
  static ClassRegistry& instance();
  void add(std::unique_ptr<ClassInfo> info);
  // A family's shared properties: found through ClassInfo::base, never by name.
  void add_base(std::unique_ptr<ClassInfo> info);
  const ClassInfo* find(std::string_view name) const;
  const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& all() const { return classes_; }
  // The properties of every object (`active`, `position`, `audio`, ...).
  ClassInfo& objects();

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
  std::vector<std::unique_ptr<ClassInfo>> bases_;
  ClassInfo objects_;
};

// [TRAITS]

// Conversions between C++ field types and Values. A specialisation may also say what is
// inside its values (`static const ValueShape* shape()`), for paths.
template <class T>
struct FieldTraits;

template <class T>
const ValueShape* shape_of() {
  if constexpr (requires { FieldTraits<T>::shape(); })
    return FieldTraits<T>::shape();
  else
    return nullptr;
}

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
    if (auto* d = v.as<double>()) {  // narrowed; one too large for a float is refused
      if (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max()) return false;
      out = static_cast<float>(*d);
      return true;
    }
    if (auto* i = v.as<int>()) { out = static_cast<float>(*i); return true; }
    return false;
  }
};
template <> struct FieldTraits<double> {
  static constexpr FieldType type = FieldType::real;
  static Value to(double d) { return d; }
  static bool from(const Value& v, double& out) {
    if (auto* p = v.as<double>()) { out = *p; return true; }
    if (auto* f = v.as<float>()) { out = *f; return true; }
    if (auto* i = v.as<int>()) { out = *i; return true; }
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
// An atomic is read with one load and written with one store, so the driver and the game's
// main thread may touch a value that another thread hands over (a worker's finished flag).
template <class A>
struct FieldTraits<std::atomic<A>> {
  static constexpr FieldType type = FieldTraits<A>::type;
  static Value to(const std::atomic<A>& a) { return FieldTraits<A>::to(a.load()); }
  static bool from(const Value& v, std::atomic<A>& out) {
    A x{};
    if (!FieldTraits<A>::from(v, x)) return false;
    out.store(x);
    return true;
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
  static const ValueShape* shape() {
    static const ValueShape s{nullptr, shape_of<E>()};
    return s.element ? &s : nullptr;
  }
};

// [RECORDS]

// A record is a plain struct a field holds (`std::vector<SetEnvs> SetEnv`), described once in
// a PF_RECORD block by its fields' names and members:
//
//   PF_RECORD(OnoffObjects::SetEnvs) {
//     r.field("name", &OnoffObjects::SetEnvs::name).field("Objects", &OnoffObjects::SetEnvs::Objects);
//   }
//
// Its value is the list of its fields in that order (`[name, [objects]]`), and a path reaches
// a field by name or by position alike: `SetEnv[2].Objects[0]` is `SetEnv[2][1][0]`. A field
// of a record may be anything a field may be, another record too.

// Specialised by PF_RECORD: the record's declared name and its block.
template <class R>
struct RecordFields;

template <class R>
concept described_record = requires { RecordFields<R>::kName; };

template <class R>
class RecordBuilder;

// A record's description: the names and shapes paths read, and each field's conversions.
template <class R>
struct RecordCodec {
  RecordInfo info;
  ValueShape shape{&info};
  std::vector<std::function<Value(const R&)>> get;
  std::vector<std::function<bool(const Value&, R&)>> set;

  explicit RecordCodec(std::string_view declared);  // runs the record's block
  RecordCodec(const RecordCodec&) = delete;         // `shape` points into it
  RecordCodec& operator=(const RecordCodec&) = delete;
};

template <class R>
const RecordCodec<R>& record_codec() {
  static const RecordCodec<R> made(RecordFields<R>::kName);
  return made;
}

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordCodec<R>& codec) : codec_(codec) {}

  template <class F>
  RecordBuilder& field(std::string name, F R::*member) {
    codec_.info.fields.push_back({std::move(name), shape_of<F>()});
    codec_.get.push_back([member](const R& r) { return FieldTraits<F>::to(r.*member); });
    codec_.set.push_back([member](const Value& v, R& r) { return FieldTraits<F>::from(v, r.*member); });
    return *this;
  }
  // The record's only field, a list, which the record reads and writes as: `[a, b]` rather
  // than `[[a, b]]`. A path may still name it (`Playeron[0].playeronbikea[1]`) or not
  // (`Playeron[0][1]`).
  template <class F>
  RecordBuilder& wraps(std::string name, F R::*member) {
    static_assert(FieldTraits<F>::type == FieldType::list, "a record reads as a list");
    field(std::move(name), member);
    codec_.info.wraps = true;
    return *this;
  }

 private:
  RecordCodec<R>& codec_;
};

// Throws when a block broke a rule (a wrapping record with more fields, a name used twice).
void check_record(const RecordInfo& info);

template <class R>
RecordCodec<R>::RecordCodec(std::string_view declared) {
  info.name = std::string(declared.substr(declared.rfind(':') + 1));  // without its class
  RecordBuilder<R> b(*this);
  RecordFields<R>::fill(b);
  check_record(info);
}

// A record reads as the list of its fields (one that wraps its field, as that field). A
// write takes a list of exactly its fields, each of its field's type, or changes nothing;
// members the block leaves out keep their value.
template <class R>
  requires described_record<R>
struct FieldTraits<R> {
  static constexpr FieldType type = FieldType::list;
  static constexpr FieldType element = FieldType::any;
  static const ValueShape* shape() { return &record_codec<R>().shape; }
  static Value to(const R& r) {
    const RecordCodec<R>& c = record_codec<R>();
    if (c.info.wraps) return c.get[0](r);
    ValueList l;
    l.reserve(c.get.size());
    for (const auto& get : c.get) l.push_back(get(r));
    return l;
  }
  static bool from(const Value& v, R& out) {
    const RecordCodec<R>& c = record_codec<R>();
    R tmp = out;
    if (c.info.wraps) {
      if (!c.set[0](v, tmp)) return false;
    } else {
      const ValueList* l = v.list();
      if (!l || l->size() != c.set.size()) return false;
      for (size_t i = 0; i < l->size(); ++i)
        if (!c.set[i]((*l)[i], tmp)) return false;
    }
    out = std::move(tmp);
    return true;
  }
};

// [BUILDER]

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // `member` may be a base class's (a family sharing one set of fields under each class's name).
  template <class F, class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& field(std::string name, F B::*member) {
    FieldInfo f = typed<F>(std::move(name));
    f.get = [member](const Subject& s) { return FieldTraits<F>::to(self(s)->*member); };
    f.set = [member](const Subject& s, const Value& v) { return FieldTraits<F>::from(v, self(s)->*member); };
    return add(std::move(f));
  }
  // A field of one of the class's parts (a member object that runs one mechanism of it),
  // read and written as the class's own: `c.field("Timeleft", &QuestManager::rules,
  // &RaceRules::Timeleft)` is `QuestManager.Timeleft`.
  template <class P, class F>
  ClassBuilder& field(std::string name, P T::*part, F P::*member) {
    FieldInfo f = typed<F>(std::move(name));
    f.get = [part, member](const Subject& s) { return FieldTraits<F>::to(self(s)->*part.*member); };
    f.set = [part, member](const Subject& s, const Value& v) { return FieldTraits<F>::from(v, self(s)->*part.*member); };
    return add(std::move(f));
  }
  // A class-wide field: a member of a holder the engine owns (`engine.package<H>()`), so each
  // engine has its own and a new launch starts from the holder's defaults.
  template <class H, class F>
  ClassBuilder& shared_field(std::string name, F H::*member) {
    FieldInfo f = typed<F>(std::move(name));
    f.is_static = true;
    f.get = [member](const Subject& s) { return FieldTraits<F>::to(holder<H>(*s.engine).*member); };
    f.set = [member](const Subject& s, const Value& v) { return FieldTraits<F>::from(v, holder<H>(*s.engine).*member); };
    return add(std::move(f));
  }
  // A value read through `get` (a function of const T&: `&Slider::value` or a lambda); its
  // type is what `get` returns. Read only.
  template <class G>
  ClassBuilder& property(std::string name, G get) {
    using R = std::decay_t<std::invoke_result_t<G, const T&>>;
    FieldInfo f = typed<R>(std::move(name));
    f.get = [get](const Subject& s) { return FieldTraits<R>::to(std::invoke(get, *self(s))); };
    return add(std::move(f));
  }
  // ... and written through `set` (a function of T& and that type: `&Slider::set_value`).
  template <class G, class S>
  ClassBuilder& property(std::string name, G get, S set) {
    using R = std::decay_t<std::invoke_result_t<G, const T&>>;
    property(std::move(name), get);
    info_.fields.back().set = [set](const Subject& s, const Value& v) {
      R x{};
      if (!FieldTraits<R>::from(v, x)) return false;
      std::invoke(set, *self(s), std::move(x));
      return true;
    };
    return *this;
  }
  // A class-wide value of the engine (`time.scale`): functions of Engine&.
  template <class G>
  ClassBuilder& engine_property(std::string name, G get) {
    using R = std::decay_t<std::invoke_result_t<G, const Engine&>>;
    FieldInfo f = typed<R>(std::move(name));
    f.is_static = true;
    f.get = [get](const Subject& s) { return FieldTraits<R>::to(std::invoke(get, *s.engine)); };
    return add(std::move(f));
  }
  template <class G, class S>
  ClassBuilder& engine_property(std::string name, G get, S set) {
    using R = std::decay_t<std::invoke_result_t<G, const Engine&>>;
    engine_property(std::move(name), get);
    info_.fields.back().set = [set](const Subject& s, const Value& v) {
      R x{};
      if (!FieldTraits<R>::from(v, x)) return false;
      std::invoke(set, *s.engine, std::move(x));
      return true;
    };
    return *this;
  }
  // On the objects' class: the object's component of type C, reached by name (`audio`).
  // `what` names it in the error for an object without one ("audio source").
  template <class C>
  ClassBuilder& part(std::string name, std::string what) {
    FieldInfo f = typed<Ref<Component>>(std::move(name));
    f.part = std::move(what);
    f.get = [](const Subject& s) { return Value(Ref<Component>(self(s)->template get<C>())); };
    return add(std::move(f));
  }
  // Values named at run time: every name that is no field of the class. `get` is a function
  // of (const T&, name) returning a Value; `set` of (T&, name, Value) returning false for a
  // value of the wrong type.
  template <class G, class S>
  ClassBuilder& named_properties(G get, S set) {
    info_.named_get = [get](const Subject& s, std::string_view n) { return get(*self(s), n); };
    info_.named_set = [set](const Subject& s, std::string_view n, const Value& v) { return set(*self(s), n, v); };
    return *this;
  }
  // The family whose shared properties the class also has (PF_REGISTER_BASE).
  template <class B>
  ClassBuilder& base();
  // Operations, likewise perhaps a base class's.
  template <class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& op(std::string name, void (B::*fn)()) {
    info_.ops.push_back({std::move(name), false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& op(std::string name, void (B::*fn)(int)) {
    info_.ops.push_back({std::move(name), true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  // An operation of one of the class's parts, called as the class's own.
  template <class P>
  ClassBuilder& op(std::string name, P T::*part, void (P::*fn)()) {
    info_.ops.push_back({std::move(name), false, [part, fn](Component& c, int) { (static_cast<T&>(c).*part.*fn)(); }});
    return *this;
  }
  template <class P>
  ClassBuilder& op(std::string name, P T::*part, void (P::*fn)(int)) {
    info_.ops.push_back({std::move(name), true, [part, fn](Component& c, int a) { (static_cast<T&>(c).*part.*fn)(a); }});
    return *this;
  }

 private:
  static T* self(const Subject& s) { return static_cast<T*>(s.self); }
  // The engine is declared after the registry; the look-up waits for the instantiation.
  template <class H, class E>
  static H& holder(E& engine) { return engine.template package<H>(); }
  template <class F>
  static FieldInfo typed(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = FieldTraits<F>::type;
    if constexpr (FieldTraits<F>::type == FieldType::list) f.element_type = FieldTraits<F>::element;
    f.shape = shape_of<F>();
    return f;
  }
  ClassBuilder& add(FieldInfo f) {
    info_.fields.push_back(std::move(f));
    return *this;
  }

  ClassInfo& info_;
};

template <class T>
inline const ClassInfo* registered_class = nullptr;

template <class T>
template <class B>
ClassBuilder<T>& ClassBuilder<T>::base() {
  info_.base = &registered_class<B>;
  return *this;
}

template <class T>
std::unique_ptr<ClassInfo> make_class(const char* name, void (*fill)(ClassBuilder<T>&)) {
  auto info = std::make_unique<ClassInfo>();
  info->name = name;
  info->type = typeid(T);
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
    info->create = [](GameObject& o) -> Component& { return o.add<T>(); };
  if constexpr (std::is_base_of_v<Component, T>)
    info->is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  else
    info->is_instance = [](const Component&) { return false; };
  // Every behaviour has the behaviours' shared properties (`enabled`).
  if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) info->base = &registered_class<Behaviour>;
  ClassBuilder<T> b(*info);
  fill(b);
  registered_class<T> = info.get();
  return info;
}

template <class T>
bool register_class(const char* name, void (*fill)(ClassBuilder<T>&), bool reaches_object = false) {
  auto info = make_class<T>(name, fill);
  info->reaches_object = reaches_object;
  ClassRegistry::instance().add(std::move(info));
  return true;
}

template <class T>
bool register_base(const char* name, void (*fill)(ClassBuilder<T>&)) {
  ClassRegistry::instance().add_base(make_class<T>(name, fill));
  return true;
}

inline bool register_object_properties(void (*fill)(ClassBuilder<GameObject>&)) {
  ClassBuilder<GameObject> b(ClassRegistry::instance().objects());
  fill(b);
  return true;
}

}  // namespace pf

// [MACROS]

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

// A platform component's block (paths below one reach its object too). The class's
// class_info() returns ::pf::registered_class<T>, defined beside this block so that whatever
// uses the class links its block.
#define PF_REGISTER_COMPONENT(T)                                                    \
  static void pf_fill_##T(::pf::ClassBuilder<T>& c);                                \
  [[maybe_unused]] static const bool pf_registered_##T = ::pf::register_class<T>(#T, &pf_fill_##T, true); \
  const ::pf::ClassInfo* T::class_info() const { return ::pf::registered_class<T>; } \
  static void pf_fill_##T([[maybe_unused]] ::pf::ClassBuilder<T>& c)

// A family's shared properties (Behaviour, Widget).
#define PF_REGISTER_BASE(T)                                                         \
  static void pf_fill_##T(::pf::ClassBuilder<T>& c);                                \
  [[maybe_unused]] static const bool pf_registered_##T = ::pf::register_base<T>(#T, &pf_fill_##T); \
  static void pf_fill_##T([[maybe_unused]] ::pf::ClassBuilder<T>& c)

// A record's fields, in the order its value lists them ([RECORDS]). In the .cpp file, at the
// top level, before the block of any class whose fields hold it (and after the blocks of the
// records it holds).
#define PF_RECORD(T)                                                                \
  template <>                                                                       \
  struct pf::RecordFields<T> {                                                      \
    static constexpr const char* kName = #T;                                        \
    static void fill(::pf::RecordBuilder<T>& r);                                    \
  };                                                                                \
  void pf::RecordFields<T>::fill([[maybe_unused]] ::pf::RecordBuilder<T>& r)

// Properties every object has; ID names the block ("core", "media").
#define PF_OBJECT_PROPERTIES(ID)                                                    \
  static void pf_object_fill_##ID(::pf::ClassBuilder<::pf::GameObject>& c);        \
  [[maybe_unused]] static const bool pf_object_registered_##ID = ::pf::register_object_properties(&pf_object_fill_##ID); \
  static void pf_object_fill_##ID([[maybe_unused]] ::pf::ClassBuilder<::pf::GameObject>& c)
