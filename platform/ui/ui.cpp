#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace pf {

// ---- properties, as the driver's paths reach them ----

PF_REGISTER_BASE(Widget) { c.field("enabled", &Widget::enabled); }

PF_REGISTER_COMPONENT(Canvas) { c.field("enabled", &Canvas::enabled); }

PF_REGISTER_COMPONENT(Text) {
  c.base<Widget>().field("text", &Text::text);
}

// Reading and writing `alpha` differ: the read includes the running fade, the write sets only the
// colour's alpha. Writing 0.8 while the fade stands at 0.5 reads back as 0.4.
PF_REGISTER_COMPONENT(Image) {
  c.base<Widget>()
      .property("fill", &Image::fill_amount, &Image::set_fill_amount)
      .property("alpha", &Image::alpha, &Image::set_alpha);
}

PF_REGISTER_COMPONENT(RawImage) { c.base<Widget>(); }

// `value`, `max` and `min` go through their setters, so order counts: a value of 5 written while
// the range is still 0..1 is stored as 1.
PF_REGISTER_COMPONENT(Slider) {
  c.base<Widget>()
      .property("value", &Slider::value, &Slider::set_value)
      .property("max", &Slider::max_value, &Slider::set_max)
      .property("min", &Slider::min_value, &Slider::set_min)
      .field("interactable", &Slider::interactable);
}

PF_REGISTER_COMPONENT(Button) {
  c.base<Widget>().field("interactable", &Button::interactable);
}

// ---- widgets ----

void Canvas::attached() { object().engine().canvases().add(this); }
void Canvas::detaching() { object().engine().canvases().remove(this); }

Rect Widget::screen_rect() const {
  const Transform& t = object().transform();
  Vec3 p = t.position();
  Vec3 s = t.lossy_scale();
  float w = size.x * s.x, h = size.y * s.y;
  return {p.x - w / 2, p.y - h / 2, w, h};
}

Canvas* Widget::canvas() const {
  for (GameObject* o = object_ptr(); o; o = o->parent())
    if (auto* c = o->get<Canvas>()) return c;
  return nullptr;
}

static Canvas* canvas_above(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->parent())
    if (auto* c = o->get<Canvas>()) return c;
  return nullptr;
}

// Only the nearest canvas's `enabled` counts; a widget with no canvas on or above its object is
// not shown.
bool Widget::shown() const {
  if (!enabled || !object().active_in_hierarchy()) return false;
  Canvas* c = canvas();
  return c && c->enabled;
}

// Computed from the clock on each read, so no update step is needed. Half a second into a 2 s fade
// from 1 to 0, t is 0.25 and the fade 0.75; a colour alpha of 0.8 then gives 0.6.
float Image::alpha() const {
  float fade = fade_to_;
  if (fade_duration_ > 0) {
    Engine& e = object().engine();
    double now = fade_real_ ? e.real_time() : e.time();
    float t = clamp01(static_cast<float>((now - fade_start_) / fade_duration_));
    fade = lerp(fade_from_, fade_to_, t);
  }
  return color.a * fade;
}

void Image::cross_fade_alpha(float target, float duration, bool ignore_time_scale) {
  Engine& e = object().engine();
  // The new fade starts from the current level. alpha() includes the colour's alpha, so it is
  // divided out again; when that is 0 the last target is used instead.
  float current = color.a > 0 ? alpha() / color.a : fade_to_;
  fade_from_ = current;
  fade_to_ = target;
  fade_real_ = ignore_time_scale;
  fade_start_ = ignore_time_scale ? e.real_time() : e.time();
  fade_duration_ = duration > 0 ? duration : 0;
}

void Slider::set_min(float v) {
  min_ = v;
  // Keeps min_ <= max_, which std::clamp requires. From 0..1, a minimum of 5 moves max_ and then
  // the value to 5.
  if (max_ < min_) max_ = min_;
  set_value(value_);
}

void Slider::set_max(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  set_value(value_);
}

void Slider::set_value(float v) {
  v = std::clamp(v, min_, max_);
  if (whole_numbers) v = std::round(v);
  value_ = v;
}

bool Binding::invoke(Engine& engine) const {
  Behaviour* b = target.get();
  if (!b) {
    engine.log("button target is gone (" + op + ")");
    return false;
  }
  const ClassInfo* cls = b->class_info();
  const OpInfo* o = cls ? cls->op(op) : nullptr;
  if (!o) {
    engine.log("no operation " + op + " on " + std::string(b->type_name()));
    return false;
  }
  o->call(*b, o->takes_int ? arg : 0);
  return true;
}

Button& Button::add(std::vector<Binding>& list, Behaviour& target, std::string op, int arg) {
  list.push_back({Ref<Behaviour>(&target), std::move(op), arg});
  return *this;
}

Button& Button::bind_hold(Behaviour& target, std::string press_op, std::string release_op) {
  add(on_press, target, std::move(press_op), 0);
  return add(on_release, target, std::move(release_op), 0);
}

// Bindings may destroy this button: work on a copy and stop if it went.
static void run_bindings(const Button& self, std::vector<Binding> list) {
  // Fetched before the first call, because `self` must not be touched once a binding has destroyed
  // it.
  auto life = self.life();
  Engine& engine = self.engine();
  for (auto& b : list) {
    if (!life->alive) return;
    b.invoke(engine);
  }
}

BackAction& BackAction::bind(Behaviour& target, std::string op, int arg) {
  on_back.push_back({Ref<Behaviour>(&target), std::move(op), arg});
  return *this;
}

bool BackAction::shown() const {
  if (!object().active_in_hierarchy()) return false;
  Canvas* c = canvas_above(object_ptr());
  return c && c->enabled;
}

void BackAction::run() {
  auto life = this->life();
  Engine& engine = object().engine();
  for (auto b : std::vector<Binding>(on_back)) {
    if (!life->alive) return;
    b.invoke(engine);
  }
}

Button& Button::held_by(std::vector<std::string> keys) {
  hold_keys = std::move(keys);
  if (list_slot_ == SIZE_MAX) object().engine().key_held_buttons().add(this);
  return *this;
}

void Button::detaching() { object().engine().key_held_buttons().remove(this); }

void Button::click() {
  if (!interactable) return;
  run_bindings(*this, on_click);
}

void Button::press() {
  if (!interactable || pressed_) return;
  // Set before the bindings run, since one of them may destroy this button.
  pressed_ = true;
  run_bindings(*this, on_press);
}

// `interactable` is not checked, so a button disabled while held still runs its release bindings.
void Button::release() {
  if (!pressed_) return;
  pressed_ = false;
  run_bindings(*this, on_release);
}

}  // namespace pf
