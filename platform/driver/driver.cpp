#include "platform/driver/driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace pf {

DriverCommands& DriverCommands::instance() {
  static DriverCommands c;
  return c;
}

bool DriverCommands::add(std::string name, DriverCommand cmd) {
  commands_[std::move(name)] = std::move(cmd);
  return true;
}

const DriverCommand* DriverCommands::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

Driver::Driver(Engine& engine, std::ostream& out, std::function<void()> step)
    : engine_(&engine), out_(out), step_(std::move(step)) {}

// ---- words and values ----

std::vector<std::string> Driver::split(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {  // a quoted text, escapes kept for parse_value
      w += line[i++];
      while (i < line.size()) {
        char c = line[i++];
        w += c;
        if (c == '\\' && i < line.size()) {
          w += line[i++];
          continue;
        }
        if (c == '"') break;
      }
    } else if (line[i] == '(') {
      while (i < line.size() && line[i] != ')') w += line[i++];
      if (i < line.size()) w += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

static bool parse_int(std::string_view s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

static bool parse_float(std::string_view s, float& out) {
  if (s.empty()) return false;
  std::string str(s);
  char* end = nullptr;
  out = std::strtof(str.c_str(), &end);
  return end == str.c_str() + str.size() && std::isfinite(out);
}

std::optional<Value> Driver::parse_value(std::string_view t) {
  if (t == "true") return Value(true);
  if (t == "false") return Value(false);
  if (t == "null") return Value();
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
    std::string s;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
      char c = t[i];
      if (c == '\\' && i + 2 < t.size()) {
        char n = t[++i];
        s += n == 'n' ? '\n' : n;
      } else {
        s += c;
      }
    }
    return Value(std::move(s));
  }
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    std::string inner(t.substr(1, t.size() - 2));
    for (char& c : inner)
      if (c == ',') c = ' ';
    std::istringstream in(inner);
    std::string a, b, c, extra;
    in >> a >> b >> c;
    Vec3 v;
    if (!(in >> extra) && parse_float(a, v.x) && parse_float(b, v.y) && parse_float(c, v.z)) return Value(v);
    return std::nullopt;
  }
  long long i;
  if (parse_int(t, i)) {
    if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
    return Value(static_cast<int>(i));
  }
  float f = 0;
  if (parse_float(t, f)) return Value(f);
  return std::nullopt;
}

// ---- paths ----

namespace {

struct Step {
  std::string name;
  std::vector<long> indices;
};

std::optional<Step> parse_step(std::string_view tok) {
  Step s;
  size_t b = tok.find('[');
  s.name = std::string(tok.substr(0, b));
  while (b != std::string_view::npos) {
    size_t e = tok.find(']', b);
    if (e == std::string_view::npos) return std::nullopt;
    long long i;
    if (!parse_int(tok.substr(b + 1, e - b - 1), i) || i < 0) return std::nullopt;
    s.indices.push_back(static_cast<long>(i));
    b = e + 1 < tok.size() ? tok.find('[', e) : std::string_view::npos;
    if (b != std::string_view::npos && b != e + 1) return std::nullopt;
    if (b == std::string_view::npos && e + 1 != tok.size()) return std::nullopt;
  }
  if (s.name.empty()) return std::nullopt;
  return s;
}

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

// Where a walk down a path stands.
struct Node {
  GameObject* obj = nullptr;
  Component* comp = nullptr;
  bool is_value = false;
  Value value;
  std::function<std::optional<std::string>(const Value&)> set;
};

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

template <class T>
std::optional<std::string> assign(const Value& v, T& out, const char* what) {
  if (!FieldTraits<T>::from(v, out)) return std::string("expected ") + what;
  return std::nullopt;
}

using Setter = std::function<std::optional<std::string>(const Value&)>;

// A setter that converts the value to T (or says what it expected) and hands it on.
template <class T, class Apply>
Setter setter(const char* what, Apply apply) {
  return [what, apply](const Value& v) -> std::optional<std::string> {
    T x{};
    if (auto e = assign(v, x, what)) return e;
    apply(x);
    return std::nullopt;
  };
}

template <class T>
Setter setter_of(T& target, const char* what) {
  return [&target, what](const Value& v) { return assign(v, target, what); };
}

Text* text_of(GameObject& o) { return o.get<Text>(); }
Image* image_of(GameObject& o) { return o.get<Image>(); }
Slider* slider_of(GameObject& o) { return o.get<Slider>(); }

// Widget and object properties, shared by object steps and widget-field steps.
std::optional<std::string> widget_property(GameObject& o, const std::string& name, Node& out) {
  out = {};
  out.is_value = true;
  if (name == "active") {
    out.value = o.active_self();
    out.set = setter<bool>("true or false", [&o](bool b) { o.set_active(b); });
  } else if (name == "shown") {
    out.value = o.active_in_hierarchy();
  } else if (name == "name") {
    out.value = o.name();
    out.set = setter<std::string>("a text", [&o](std::string s) { o.set_name(s); });
  } else if (name == "tag") {
    out.value = o.tag();
    out.set = setter<std::string>("a text", [&o](std::string s) { o.set_tag(s); });
  } else if (name == "position") {
    out.value = o.transform().position();
    out.set = setter<Vec3>("a vector (x, y, z)", [&o](Vec3 p) { o.transform().set_position(p); });
  } else if (name == "text") {
    Text* t = text_of(o);
    if (!t) return "object " + o.name() + " has no text";
    out.value = t->text;
    out.set = setter_of(t->text, "a text");
  } else if (name == "fill") {
    Image* im = image_of(o);
    if (!im) return "object " + o.name() + " has no image";
    out.value = im->fill_amount();
    out.set = setter<float>("a number", [im](float f) { im->set_fill_amount(f); });
  } else if (name == "alpha") {
    Image* im = image_of(o);
    if (!im) return "object " + o.name() + " has no image";
    out.value = im->alpha();
    out.set = setter<float>("a number", [im](float f) { im->set_alpha(f); });
  } else if (name == "value" || name == "max" || name == "min") {
    Slider* s = slider_of(o);
    if (!s) return "object " + o.name() + " has no slider";
    out.value = name == "value" ? s->value() : name == "max" ? s->max_value() : s->min_value();
    void (Slider::*write)(float) = name == "value" ? &Slider::set_value : name == "max" ? &Slider::set_max : &Slider::set_min;
    out.set = setter<float>("a number", [s, write](float f) { (s->*write)(f); });
  } else if (name == "interactable") {
    bool* flag = nullptr;
    if (auto* b = o.get<Button>()) flag = &b->interactable;
    else if (auto* s = o.get<Slider>()) flag = &s->interactable;
    if (!flag) return "object " + o.name() + " has no button";
    out.value = *flag;
    out.set = setter_of(*flag, "true or false");
  } else if (name == "enabled") {
    // A canvas: drawn; else the widget's or the first component's own switch.
    bool* flag = nullptr;
    Behaviour* beh = nullptr;
    if (auto* c = o.get<Canvas>()) flag = &c->enabled;
    else if (auto* w = o.get<Widget>()) flag = &w->enabled;
    else
      for (auto& comp : o.components())
        if (comp->is_behaviour()) {
          beh = static_cast<Behaviour*>(comp.get());
          break;
        }
    if (!flag && !beh) return "object " + o.name() + " has nothing to enable";
    if (flag) {
      out.value = *flag;
      out.set = setter_of(*flag, "true or false");
    } else {
      out.value = beh->enabled();
      out.set = setter<bool>("true or false", [beh](bool b) { beh->set_enabled(b); });
    }
  } else {
    return std::string("no property ") + name;
  }
  return std::nullopt;
}

// enabled, volume and playing of an audio source; false for anything else.
bool audio_property(AudioSource& src, const std::string& name, Node& out) {
  out = {};
  out.is_value = true;
  if (name == "enabled") {
    out.value = src.enabled();
    out.set = setter<bool>("true or false", [&src](bool b) { src.set_enabled(b); });
  } else if (name == "volume") {
    out.value = src.volume();
    out.set = setter<float>("a number", [&src](float f) { src.set_volume(f); });
  } else if (name == "playing") {
    out.value = src.is_playing();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Driver::resolve(std::string_view path, Place& place) const {
  auto toks = split_path(path);
  if (toks.size() < 2) return "a path is Class.field, not " + std::string(path);
  auto first = parse_step(toks[0]);
  if (!first || !first->indices.empty()) return "bad path " + std::string(path);
  const ClassInfo* cls = ClassRegistry::instance().find(first->name);
  if (!cls) return "unknown class " + first->name;
  Component* inst = engine_->find_instance(*cls);

  Node at;
  at.comp = inst;
  size_t i = 1;
  // A class-wide field needs no instance.
  if (!inst) {
    const FieldInfo* f = cls->field(toks[1]);
    if (!f || !f->is_static) return "no instance of " + cls->name + " in the loaded scenes";
  }
  for (; i < toks.size(); ++i) {
    auto st = parse_step(toks[i]);
    if (!st) return "bad path step " + toks[i];
    const std::string& name = st->name;
    Node next;
    if (at.is_value) {
      if (at.value.is_null()) return "null at " + toks[i - 1];
      return "nothing below " + toks[i - 1];
    }
    if (at.comp && at.comp->is_behaviour() && at.comp->class_info()) {
      const ClassInfo* c = at.comp->class_info();
      Component* comp = at.comp;
      if (const FieldInfo* f = c->field(name)) {
        next = node_of(f->get(comp));
        next.set = [f, comp](const Value& v) -> std::optional<std::string> {
          if (!f->set(comp, v)) return "wrong type of value for " + f->name;
          return std::nullopt;
        };
      } else if (name == "enabled") {
        auto* b = static_cast<Behaviour*>(comp);
        next.is_value = true;
        next.value = b->enabled();
        next.set = setter<bool>("true or false", [b](bool on) { b->set_enabled(on); });
      } else if (name == "object") {
        next.obj = comp->object_ptr();
      } else {
        return "unknown field " + c->name + "." + name;
      }
    } else if (at.comp) {
      // A seam component (a widget field): widget properties of its object.
      GameObject& o = at.comp->object();
      if (name == "object") {
        next.obj = &o;
      } else if (auto* src = dynamic_cast<AudioSource*>(at.comp); src && audio_property(*src, name, next)) {
      } else if (auto e = widget_property(o, name, next)) {
        return *e + " on " + std::string(at.comp->type_name()) + " of " + o.name();
      }
    } else if (at.obj) {
      GameObject& o = *at.obj;
      if (name == "child") {
        if (st->indices.size() != 1) return "child needs one index: child[i]";
        GameObject* c = o.child(static_cast<size_t>(st->indices[0]));
        if (!c) return "object " + o.name() + " has no child " + std::to_string(st->indices[0]);
        next.obj = c;
        st->indices.clear();
      } else if (name == "audio" || name == "animator") {
        if (i + 1 >= toks.size()) return name + " needs a property: " + name + ".enabled";
        const std::string& prop = toks[++i];
        next.is_value = true;
        if (name == "audio") {
          auto* src = o.get<AudioSource>();
          if (!src) return "object " + o.name() + " has no audio source";
          if (!audio_property(*src, prop, next)) return "no audio property " + prop;
        } else {
          auto* an = o.get<Animator>();
          if (!an) return "object " + o.name() + " has no animator";
          if (prop == "enabled") {
            next.value = an->enabled;
            next.set = setter_of(an->enabled, "true or false");
          } else if (prop == "state") {
            next.value = an->current_state();
          } else {
            switch (an->parameter_kind(prop)) {
              case Animator::ParamKind::real: next.value = an->get_float(prop); break;
              case Animator::ParamKind::integer: next.value = an->get_integer(prop); break;
              default: next.value = an->get_bool(prop);
            }
            next.set = [an, prop](const Value& v) -> std::optional<std::string> {
              if (auto* b = v.as<bool>()) an->set_bool(prop, *b);
              else if (auto* f = v.as<float>()) an->set_float(prop, *f);
              else if (auto* n = v.as<int>()) an->set_integer(prop, *n);
              else return std::string("expected true, false or a number");
              return std::nullopt;
            };
          }
        }
      } else if (const ClassInfo* held = ClassRegistry::instance().find(name)) {
        Component* found = nullptr;
        for (auto& comp : o.components())
          if (comp->alive() && held->is_instance(*comp)) found = comp.get();
        if (!found) return "object " + o.name() + " has no " + name;
        next.comp = found;
      } else if (auto e = widget_property(o, name, next)) {
        return *e + " on object " + o.name();
      }
    } else {
      // The instance is missing but the field is class-wide.
      const FieldInfo* f = cls->field(name);
      if (!f || !f->is_static) return "no instance of " + cls->name + " in the loaded scenes";
      next = node_of(f->get(nullptr));
      next.set = [f](const Value& v) -> std::optional<std::string> {
        if (!f->set(nullptr, v)) return "wrong type of value for " + f->name;
        return std::nullopt;
      };
    }
    // Indices step into lists.
    for (long idx : st->indices) {
      const ValueList* l = next.is_value ? next.value.list() : nullptr;
      if (!l) return name + " is not a list";
      if (static_cast<size_t>(idx) >= l->size())
        return "index " + std::to_string(idx) + " is past the end of " + name + " (" + std::to_string(l->size()) + ")";
      Value element = (*l)[static_cast<size_t>(idx)];
      auto parent_set = next.set;
      auto whole = *l;
      next = node_of(element);
      if (parent_set)
        next.set = [parent_set, whole, idx](const Value& v) mutable {
          whole[static_cast<size_t>(idx)] = v;
          return parent_set(Value(whole));
        };
    }
    at = std::move(next);
  }
  if (!at.is_value && !at.obj && !at.comp) return "nothing at " + std::string(path);
  Value result = at.is_value ? at.value : at.obj ? Value(ObjRef(at.obj)) : Value(Ref<Component>(at.comp));
  place.get = [result] { return result; };
  place.set = at.set;
  return std::nullopt;
}

std::optional<std::string> Driver::resolve_object(std::string_view spec, GameObject*& obj) const {
  obj = nullptr;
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
    Place p;
    if (auto e = resolve(spec, p)) return e;
    obj = p.get().object();
    if (!obj) return std::string(spec) + " holds no object";
    return std::nullopt;
  }
  if (!obj) return "no object " + std::string(spec);
  return std::nullopt;
}

// ---- commands ----

void Driver::run_frames(long n) {
  for (long i = 0; i < n; ++i) {
    if (engine_->app().quit_requested()) return;
    if (step_) step_();
    else engine_->frame(1.0f / 60.0f);
  }
}

void Driver::run_stream(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) run_line(line);
}

bool Driver::run_line(std::string_view line) {
  // '#' starts a comment, except inside a quoted text.
  bool quoted = false;
  size_t cut = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) { ++i; continue; }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) { cut = i; break; }
  }
  auto words = split(line.substr(0, cut));
  if (words.empty()) return true;
  if (auto err = dispatch(words)) {
    out_ << "error: " << *err << "\n";
    out_.flush();
    had_error_ = true;
    return false;
  }
  out_.flush();
  return true;
}

static std::optional<std::string> need(const std::vector<std::string>& w, size_t n, const char* usage) {
  if (w.size() != n) return std::string("usage: ") + usage;
  return std::nullopt;
}

std::optional<std::string> Driver::dispatch(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  Engine& e = *engine_;
  if (cmd == "frames") {
    if (auto u = need(w, 2, "frames N")) return u;
    long long n;
    if (!parse_int(w[1], n) || n < 0) return "frames needs a whole number, not " + w[1];
    run_frames(static_cast<long>(n));
    return std::nullopt;
  }
  if (cmd == "wait") {
    if (auto u = need(w, 2, "wait SECONDS")) return u;
    float s;
    if (!parse_float(w[1], s) || s < 0) return "wait needs seconds, not " + w[1];
    run_frames(static_cast<long>(std::ceil(static_cast<double>(s) * 60.0 - 1e-6)));
    return std::nullopt;
  }
  if (cmd == "load") {
    if (auto u = need(w, 2, "load SCENE")) return u;
    if (!SceneRegistry::instance().scene(w[1])) return "unknown scene " + w[1];
    e.load_scene(w[1]);
    run_frames(1);
    return std::nullopt;
  }
  if (cmd == "scene") {
    if (auto u = need(w, 1, "scene")) return u;
    out_ << "scene = " << e.active_scene_name() << "\n";
    return std::nullopt;
  }
  if (cmd == "call") {
    if (w.size() != 2 && w.size() != 3) return "usage: call Class.operation [INT]";
    size_t dot = w[1].find('.');
    if (dot == std::string::npos) return "usage: call Class.operation [INT]";
    std::string cname = w[1].substr(0, dot), opname = w[1].substr(dot + 1);
    const ClassInfo* cls = ClassRegistry::instance().find(cname);
    if (!cls) return "unknown class " + cname;
    const OpInfo* op = cls->op(opname);
    if (!op) return "unknown operation " + w[1];
    long long arg = 0;
    if (w.size() == 3) {
      if (!op->takes_int) return w[1] + " takes no argument";
      if (!parse_int(w[2], arg) || arg < INT32_MIN || arg > INT32_MAX) return "expected an integer, not " + w[2];
    } else if (op->takes_int) {
      return w[1] + " takes an integer";
    }
    Component* inst = e.find_instance(*cls);
    if (!inst) return "no instance of " + cname + " in the loaded scenes";
    op->call(*inst, static_cast<int>(arg));
    return std::nullopt;
  }
  if (cmd == "get") {
    if (auto u = need(w, 2, "get PATH")) return u;
    Place p;
    if (auto err = resolve(w[1], p)) return err;
    out_ << w[1] << " = " << format_value(p.get()) << "\n";
    return std::nullopt;
  }
  if (cmd == "set") {
    if (auto u = need(w, 3, "set PATH VALUE")) return u;
    auto v = parse_value(w[2]);
    if (!v) return "not a value: " + w[2];
    Place p;
    if (auto err = resolve(w[1], p)) return err;
    if (!p.set) return w[1] + " cannot be set";
    return p.set(*v);
  }
  if (cmd == "prefs") {
    if (w.size() < 3) return "usage: prefs get KEY | prefs set KEY VALUE | prefs del KEY";
    if (!e.has_prefs()) return "no settings store";
    SettingsStore& st = e.prefs();
    auto key = parse_value(w[2]);
    std::string k = key && key->as<std::string>() ? *key->as<std::string>() : w[2];
    if (w[1] == "get" && w.size() == 3) {
      auto entry = st.lookup(k);
      out_ << "prefs " << w[2] << " = "
           << (!entry ? std::string("absent") : entry->is_text ? quote_text(entry->text_value) : std::to_string(entry->int_value))
           << "\n";
      return std::nullopt;
    }
    if (w[1] == "set" && w.size() == 4) {
      auto v = parse_value(w[3]);
      if (v && v->as<int>()) st.set_int(k, *v->as<int>());
      else if (v && v->as<std::string>()) st.set_string(k, *v->as<std::string>());
      else return "prefs values are integers or \"texts\", not " + w[3];
      return std::nullopt;
    }
    if (w[1] == "del" && w.size() == 3) {
      st.delete_key(k);
      return std::nullopt;
    }
    return "usage: prefs get KEY | prefs set KEY VALUE | prefs del KEY";
  }
  if (cmd == "touch" || cmd == "mouse") {
    if (w.size() != 4) return "usage: " + cmd + (cmd == "touch" ? " down|move|up X Y" : " down|up X Y");
    float x, y;
    if (!parse_float(w[2], x) || !parse_float(w[3], y)) return "expected pixel coordinates, not " + w[2] + " " + w[3];
    if (cmd == "touch") {
      TouchPhase ph;
      if (w[1] == "down") ph = TouchPhase::began;
      else if (w[1] == "move") ph = TouchPhase::moved;
      else if (w[1] == "up") ph = TouchPhase::ended;
      else return "touch phase is down, move or up, not " + w[1];
      e.input().feed_touch(0, ph, {x, y});
    } else {
      if (w[1] != "down" && w[1] != "up") return "mouse is down or up, not " + w[1];
      e.input().feed_mouse_button(0, w[1] == "down", {x, y});
    }
    return std::nullopt;
  }
  if (cmd == "button" || cmd == "key") {
    if (auto u = need(w, 3, cmd == "button" ? "button NAME down|up" : "key NAME down|up")) return u;
    if (w[2] != "down" && w[2] != "up") return cmd + " is down or up, not " + w[2];
    if (cmd == "button") e.input().feed_virtual_button(w[1], w[2] == "down");
    else e.input().feed_key(w[1], w[2] == "down");
    return std::nullopt;
  }
  if (cmd == "move") {
    if (auto u = need(w, 5, "move OBJ X Y Z")) return u;
    Vec3 p{};
    if (!parse_float(w[2], p.x) || !parse_float(w[3], p.y) || !parse_float(w[4], p.z)) return "expected a position X Y Z";
    GameObject* obj = nullptr;
    if (auto err = resolve_object(w[1], obj)) return err;
    obj->transform().set_position(p);
    return std::nullopt;
  }
  if (cmd == "net" && w.size() == 1) {
    out_ << "net = " << e.app().reachability() << "\n";
    return std::nullopt;
  }
  if (cmd == "net") {
    if (auto u = need(w, 2, "net 0|1|2")) return u;
    if (w[1] != "0" && w[1] != "1" && w[1] != "2") return "net is 0, 1 or 2, not " + w[1];
    e.app().set_reachability(w[1][0] - '0');
    return std::nullopt;
  }
  if (cmd == "clock") {
    if (w.size() == 1) {
      out_ << "clock = " << WallClock::format(e.clock().now()) << "\n";
      return std::nullopt;
    }
    if (w.size() == 3 && w[1] == "set") {
      int64_t t;
      if (!WallClock::parse(w[2], t)) return "expected YYYY-MM-DDTHH:MM:SS, not " + w[2];
      e.clock().set_simulated(t);
      return std::nullopt;
    }
    if (w.size() == 2 && !w[1].empty() && w[1][0] == '+') {
      float s;
      if (!parse_float(w[1].substr(1), s) || s < 0) return "expected +SECONDS, not " + w[1];
      if (!e.clock().simulated()) return "the real clock cannot be moved";
      e.clock().advance(s);
      return std::nullopt;
    }
    return "usage: clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS";
  }
  if (cmd == "app") {
    if (auto u = need(w, 2, "app pause|resume")) return u;
    if (w[1] == "pause") e.set_paused(true);
    else if (w[1] == "resume") e.set_paused(false);
    else return "app is pause or resume, not " + w[1];
    return std::nullopt;
  }
  if (cmd == "events" && w.size() == 2 && w[1] == "clear") {
    e.events().take();
    return std::nullopt;
  }
  if (cmd == "events") {
    if (auto u = need(w, 1, "events")) return u;
    for (auto& line : e.events().take()) out_ << line << "\n";
    return std::nullopt;
  }
  if (cmd == "relaunch") {
    if (auto u = need(w, 1, "relaunch")) return u;
    if (!relaunch_) return "relaunch is not available here";
    relaunch_();
    return std::nullopt;
  }
  if (const DriverCommand* c = DriverCommands::instance().find(cmd)) {
    return c->run(*this, std::vector<std::string>(w.begin() + 1, w.end()));
  }
  return "unknown command " + cmd;
}

std::string driver_help() {
  std::string s =
      "Commands (one a line; # starts a comment):\n"
      "  frames N                     run N frames (1/60 s each)\n"
      "  wait S                       run frames for S seconds of unscaled time\n"
      "  load SCENE                   request a scene change, as the game would, and run one frame\n"
      "  scene                        print `scene = NAME` of the active scene\n"
      "  call Class.operation [INT]   call a registered operation on the first instance of Class\n"
      "  get PATH                     print `PATH = VALUE`\n"
      "  set PATH VALUE               write a field or property\n"
      "  prefs get KEY                print `prefs KEY = VALUE` (absent when never written)\n"
      "  prefs set KEY VALUE          write an integer (a bare number) or a text (\"quoted\")\n"
      "  prefs del KEY                delete a saved key\n"
      "  touch down|move|up X Y       the first touch, pixels of a 1280 x 720 screen, origin bottom left\n"
      "  mouse down|up X Y            mouse button 0\n"
      "  button NAME down|up          a virtual button of the touch controls (Jump, Fire1, ...)\n"
      "  key NAME down|up             a keyboard key (Left, Right, Up, Down, Space, Escape, A, ...)\n"
      "  move OBJ X Y Z               put an object at a world position (OBJ: tag:TAG, name:NAME or a PATH)\n"
      "  net 0|1|2                    network reachability (0 none, 1 carrier data, 2 local network)\n"
      "  net                          print `net = N`\n"
      "  clock set YYYY-MM-DDTHH:MM:SS | clock +S   the local wall clock\n"
      "  clock                        print `clock = YYYY-MM-DDTHH:MM:SS`\n"
      "  app pause|resume             the application's pause notification\n"
      "  events                       print and clear the recorded platform events\n"
      "  events clear                 clear them without printing\n"
      "  relaunch                     quit and start the game again on the same data folder\n";
  for (auto& [name, c] : DriverCommands::instance().all()) {
    std::string u = c.usage.empty() ? name : c.usage;
    s += "  " + u + std::string(u.size() < 29 ? 29 - u.size() : 1, ' ') + c.help + "\n";
  }
  return s;
}

}  // namespace pf
