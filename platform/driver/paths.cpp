// Paths (`mainmenu.totalscore.text`), walked one step at a time through the class registry: a
// component's class, the objects' class and the class `time` say what each name means, and a
// field's shape what is inside its value (`OnoffObjects.SetEnv[2].Objects[0]`).
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"
#include "platform/driver/driver.h"

namespace pf {

namespace {

// One dotted piece of a path: `child[2]` is the name child with indices {2}; `grid[1][0]` has {1,
// 0}, outermost list first.
struct Step {
  std::string name;
  std::vector<long> indices;
};

// Gives nothing for an empty name, an unclosed bracket, or an index that is negative or not a
// whole number.
std::optional<Step> parse_step(std::string_view tok) {
  Step s;
  size_t b = tok.find('[');
  s.name = std::string(tok.substr(0, b));
  while (b != std::string_view::npos) {
    size_t e = tok.find(']', b);
    if (e == std::string_view::npos) return std::nullopt;
    long long i;
    if (!driver::parse_int(tok.substr(b + 1, e - b - 1), i) || i < 0) return std::nullopt;
    s.indices.push_back(static_cast<long>(i));
    b = e + 1 < tok.size() ? tok.find('[', e) : std::string_view::npos;
    // The next bracket must follow the closing one directly, and nothing may trail the last:
    // `a[1][2]` passes, `a[1]x[2]` fails here and `a[1]x` fails on the next test.
    if (b != std::string_view::npos && b != e + 1) return std::nullopt;
    if (b == std::string_view::npos && e + 1 != tok.size()) return std::nullopt;
  }
  if (s.name.empty()) return std::nullopt;
  return s;
}

// Empty pieces are kept, so `a..b` gives three, and parse_step then rejects the middle one. The
// loop runs one past the end to push the last piece.
std::vector<std::string> split_path(std::string_view p) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= p.size(); ++i)
    if (i == p.size() || p[i] == '.') {
      out.emplace_back(p.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

using Setter = std::function<std::optional<std::string>(const Value&)>;

// Where a walk down a path stands: an object, a component, or a plain value.
struct Node {
  GameObject* obj = nullptr;
  Component* comp = nullptr;
  bool is_value = false;
  Value value;
  Setter set;
  std::string part;  // reached through a part (`audio`): the path must go on
  const ClassInfo* statics = nullptr;  // a class without an instance: its class-wide values
  const ValueShape* shape = nullptr;   // a value: what is inside it
};

// A reference that holds nothing becomes a plain value, so a further step reports the null instead
// of following it. The node has no setter yet; read() and step_into_lists() add one where a write
// is possible.
Node node_of(const Value& v) {
  Node n;
  if (auto* o = v.as<ObjRef>()) {
    n.obj = o->get();
    if (!n.obj) n.is_value = true;
  } else if (auto* c = v.as<Ref<Component>>()) {
    n.comp = c->get();
    if (!n.comp) n.is_value = true;
  } else {
    n.is_value = true;
  }
  n.value = v;
  return n;
}

// The node a registered field or property leads to, read on `subject`.
Node read(const FieldInfo& f, const Subject& subject) {
  Node n = node_of(f.get(subject));
  n.shape = f.shape;
  if (f.set)
    n.set = [set = f.set, name = f.name, subject](const Value& v) -> std::optional<std::string> {
      if (!set(subject, v)) return "wrong type of value for " + name;
      return std::nullopt;
    };
  return n;
}

// Element `idx` of the list `n` holds, whose shape is `inner`; a write to it writes the whole
// list back.
void enter(Node& n, size_t idx, const ValueShape* inner) {
  auto parent_set = n.set;
  auto whole = *n.value.list();
  n = node_of(whole[idx]);
  n.shape = inner;
  if (parent_set)
    n.set = [parent_set, whole, idx](const Value& v) mutable {
      whole[idx] = v;
      return parent_set(Value(whole));
    };
}

// A record that wraps its field has that field's value, so its list is the field's.
const ValueShape* seen_through(const ValueShape* s) {
  return s && s->record && s->record->wraps ? s->record->fields[0].shape : s;
}

// Indices step into lists, and into a record's fields by position (a record's list holds
// exactly its fields).
std::optional<std::string> step_into_lists(Node& n, const Step& st) {
  for (long idx : st.indices) {
    const ValueList* l = n.is_value ? n.value.list() : nullptr;
    if (!l) return st.name + " is not a list";
    size_t i = static_cast<size_t>(idx);
    if (i >= l->size())
      return "index " + std::to_string(idx) + " is past the end of " + st.name + " (" + std::to_string(l->size()) + ")";
    const ValueShape* s = seen_through(n.shape);
    enter(n, i, !s ? nullptr : s->record ? s->record->fields[i].shape : s->element);
  }
  return std::nullopt;
}

// One step into a record, by its field's name.
std::optional<std::string> record_step(const Node& at, const RecordInfo& rec, const std::string& name, Node& next) {
  int i = rec.find(name);
  if (i < 0) return rec.name + " has no field " + name + "; its fields: " + rec.field_names();
  next = at;
  if (rec.wraps)
    next.shape = rec.fields[0].shape;
  else
    enter(next, static_cast<size_t>(i), rec.fields[static_cast<size_t>(i)].shape);
  // The rest of the record reads back as it was, so a refused write is this field's value.
  if (next.set)
    next.set = [set = next.set, name](const Value& v) -> std::optional<std::string> {
      if (set(v)) return "wrong type of value for " + name;
      return std::nullopt;
    };
  return std::nullopt;
}

// One step below an object: `child[i]`, the objects' own properties, a registered class on
// it, then the properties of its platform components (the first that has one), then what
// every behaviour has (`enabled` of the first one). `where` names what the path stands at,
// for a name nothing has ("Text of Status").
std::optional<std::string> object_step(Engine& engine, GameObject& o, Step& st, Node& next, const std::string& where) {
  // The order of the lookups decides what a name means when several could match: a property of the
  // objects' class hides a registered class of the same name, and both hide component properties.
  const std::string& name = st.name;
  ClassRegistry& registry = ClassRegistry::instance();
  if (name == "child") {
    if (st.indices.size() != 1) return std::string("child needs one index: child[i]");
    GameObject* c = o.child(static_cast<size_t>(st.indices[0]));
    if (!c) return "object " + o.name() + " has no child " + std::to_string(st.indices[0]);
    // The index is used up here; left in place, step_into_lists() would try to apply it to the
    // child object.
    st.indices.clear();
    next.obj = c;
    return std::nullopt;
  }
  if (const FieldInfo* f = registry.objects().field(name)) {
    next = read(*f, Subject(engine, &o));
    if (!f->part.empty()) {
      // A part has to lead to a live component, which lets resolve() rely on at.comp when a path
      // stops at a part.
      if (!next.comp) return "object " + o.name() + " has no " + f->part;
      next.part = name;
    }
    return std::nullopt;
  }
  if (const ClassInfo* held = registry.find(name)) {
    for (auto& comp : o.components())
      if (comp->alive() && held->is_instance(*comp)) {
        next.comp = comp.get();
        return std::nullopt;
      }
    // A registered class name ends the search even when the object lacks that class; it is not
    // tried as a property.
    return "object " + o.name() + " has no " + name;
  }
  const FieldInfo* shared = nullptr;
  Component* shared_by = nullptr;
  for (auto& comp : o.components()) {
    const ClassInfo* cls = comp->alive() ? comp->class_info() : nullptr;
    if (!cls) continue;
    // The first live component with the property wins, in the object's component order.
    if (cls->reaches_object) {
      if (const FieldInfo* f = cls->field(name)) {
        next = read(*f, Subject(engine, comp.get()));
        return std::nullopt;
      }
    } else if (!shared_by && cls->base_class()) {
      // Remembered only as a fallback, since a later platform component may still have the name.
      // Only the first such component is asked: if its base class lacks the field, later ones are
      // not tried.
      shared_by = comp.get();
      shared = cls->base_class()->field(name);
    }
  }
  if (shared) {
    next = read(*shared, Subject(engine, shared_by));
    return std::nullopt;
  }
  return "no property " + name + " on " + where;
}

}  // namespace

std::optional<std::string> Driver::resolve(std::string_view path, Place& place) const {
  auto toks = split_path(path);
  if (toks.size() < 2) return "a path is Class.field, not " + std::string(path);
  auto first = parse_step(toks[0]);
  if (!first || !first->indices.empty()) return "bad path " + std::string(path);
  const ClassInfo* cls = ClassRegistry::instance().find(first->name);
  if (!cls) return "unknown class " + first->name;

  Node at;
  at.comp = engine_->find_instance(*cls);
  if (!at.comp) at.statics = cls;
  for (size_t i = 1; i < toks.size(); ++i) {
    auto st = parse_step(toks[i]);
    if (!st) return "bad path step " + toks[i];
    const std::string& name = st->name;
    Node next;
    if (at.statics) {
      // No instance: only a class-wide value.
      const FieldInfo* f = at.statics->field(name);
      if (!f) return "unknown field " + at.statics->name + "." + name;
      if (!f->is_static) return "no instance of " + at.statics->name + " in the loaded scenes";
      next = read(*f, Subject(*engine_));
    } else if (const RecordInfo* rec = at.is_value && at.shape ? at.shape->record : nullptr) {
      if (auto e = record_step(at, *rec, name, next)) return e;
    } else if (at.is_value) {
      if (at.value.is_null()) return "null at " + toks[i - 1];
      if (const ValueShape* e = at.shape ? at.shape->element : nullptr; e && e->record)
        return toks[i - 1] + " is a list of " + e->record->name + ": " + toks[i - 1] + "[i]." + name;
      return "nothing below " + toks[i - 1];
    } else if (at.comp) {
      Component* comp = at.comp;
      const ClassInfo* c = comp->class_info();
      std::optional<FieldInfo> f = c ? c->property(name) : std::nullopt;
      if (f) {
        next = read(*f, Subject(*engine_, comp));
      } else if (name == "object") {
        next.obj = comp->object_ptr();
      } else if (!c || c->reaches_object) {
        // A platform component reads like its object.
        GameObject& o = comp->object();
        if (auto e = object_step(*engine_, o, *st, next, std::string(comp->type_name()) + " of " + o.name())) return e;
      } else {
        return "unknown field " + c->name + "." + name;
      }
    } else {
      GameObject& o = *at.obj;
      if (auto e = object_step(*engine_, o, *st, next, "object " + o.name())) return e;
    }
    if (auto e = step_into_lists(next, *st)) return e;
    at = std::move(next);
  }
  if (!at.part.empty()) {
    const ClassInfo* c = at.comp->class_info();
    auto fields = c ? c->all_fields() : std::vector<const FieldInfo*>{};
    return at.part + " needs a property: " + at.part + "." + (fields.empty() ? "NAME" : fields.front()->name);
  }
  if (!at.is_value && !at.obj && !at.comp) return "nothing at " + std::string(path);
  Value result = at.is_value ? at.value : at.obj ? Value(ObjRef(at.obj)) : Value(Ref<Component>(at.comp));
  place.get = [result] { return result; };
  place.set = at.set;
  return std::nullopt;
}

std::optional<std::string> Driver::resolve_object(std::string_view spec, GameObject*& obj) const {
  obj = nullptr;
  // Takes the first active match across the loaded scenes, with the first inactive one, kept in
  // obj, as fallback. If an inactive object and then an active one share a tag, the second is
  // chosen.
  auto lookup = [&](bool by_tag, std::string_view key) {
    for (Scene* s : engine_->loaded_scenes())
      for (auto& o : s->objects())
        if ((by_tag ? o->tag() : o->name()) == key) {
          if (o->active_in_hierarchy()) return o.get();
          if (!obj) obj = o.get();
        }
    return obj;
  };
  if (spec.substr(0, 4) == "tag:") obj = lookup(true, spec.substr(4));
  else if (spec.substr(0, 5) == "name:") obj = lookup(false, spec.substr(5));
  else {
    // Anything without a known prefix is read as a path, whose value must hold an object.
    Place p;
    if (auto e = resolve(spec, p)) return e;
    obj = p.get().object();
    if (!obj) return std::string(spec) + " holds no object";
    return std::nullopt;
  }
  if (!obj) return "no object " + std::string(spec);
  return std::nullopt;
}

}  // namespace pf
