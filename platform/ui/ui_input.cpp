#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace pf {

// Other widgets, and buttons or sliders that are not interactable, are left out of the hit test,
// so a touch passes through them to whatever lies beneath.
static bool pressable(const Widget& w) {
  if (auto* b = dynamic_cast<const Button*>(&w)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(&w)) return s->interactable;
  return false;
}

static void collect(GameObject& o, std::vector<Widget*>& out) {
  if (!o.active_in_hierarchy()) return;
  for (auto& c : o.components())
    if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->alive() && pressable(*w) && w->shown()) out.push_back(w);
  for (GameObject* c : o.children()) collect(*c, out);
}

// Drawn canvases, topmost first: highest sort order, and among equals the later one.
static std::vector<Canvas*> canvases_top_down(Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.canvases().items())
    if (c->alive() && c->enabled && c->object().active_in_hierarchy()) canvases.push_back(c);
  // Sorting upwards and then reversing puts the later of two equals first: orders 0, 1, 1 for A,
  // B, C give C, B, A. A stable downward sort would give B, C, A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  std::reverse(canvases.begin(), canvases.end());
  return canvases;
}

static void collect_back(GameObject& o, const Canvas& canvas, std::vector<BackAction*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (o.get<Canvas>() && o.get<Canvas>() != &canvas) return;  // a canvas of its own
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<BackAction*>(c.get()); b && b->alive()) out.push_back(b);
  for (GameObject* c : o.children()) collect_back(*c, canvas, out);
}

static bool has_own_buttons(GameObject& o, const Canvas& canvas) {
  std::vector<Widget*> ws;
  collect(o, ws);
  for (Widget* w : ws)
    if (dynamic_cast<Button*>(w) && w->canvas() == &canvas) return true;
  return false;
}

// The topmost open panel takes the back action: the topmost drawn canvas that carries a shown
// BackAction, or whose buttons the keys work (a navigable one showing a button). A panel that
// offers no way back takes it as well, so Back never reaches through an open panel to the
// screen beneath it (a menu's "quit?" under its mode panel).
BackAction* UiInput::back_target(Engine& engine) {
  for (Canvas* c : canvases_top_down(engine)) {
    std::vector<BackAction*> found;
    collect_back(c->object(), *c, found);
    if (!found.empty()) return found.back();
    if (c->navigable && has_own_buttons(c->object(), *c)) return nullptr;
  }
  return nullptr;
}

Widget* UiInput::hit_test(Engine& engine, Vec2 point) {
  for (Canvas* c : canvases_top_down(engine)) {
    std::vector<Widget*> ws;
    collect(c->object(), ws);
    for (auto w = ws.rbegin(); w != ws.rend(); ++w)  // drawn last = on top
      if ((*w)->screen_rect().contains(point) && (*w)->canvas() == c) return *w;
    if (c->modal) break;
  }
  return nullptr;
}

static void drag(Slider& s, Vec2 p) {
  Rect r = s.screen_rect();
  if (r.w <= 0) return;
  // With a track from x 100, 200 wide, and a range of 0..10, a touch at 150 gives 0.25 and so 2.5;
  // beyond either end clamp01 holds it at the limit.
  s.set_value(s.min_value() + clamp01((p.x - r.x) / r.w) * (s.max_value() - s.min_value()));
}

void UiInput::set_focus(Button* b) {
  if (focus_.get() == b) return;
  if (focus_) focus_->set_focused(false);
  focus_ = b;
  if (b) b->set_focused(true);
}

// The buttons a key can reach: those of the topmost navigable canvas.
static std::vector<Button*> navigable_buttons(Engine& engine) {
  for (Canvas* c : canvases_top_down(engine)) {
    if (!c->navigable) continue;
    std::vector<Widget*> ws;
    collect(c->object(), ws);
    std::vector<Button*> out;
    for (Widget* w : ws)
      if (auto* b = dynamic_cast<Button*>(w); b && b->canvas() == c) out.push_back(b);
    if (!out.empty()) return out;
  }
  return {};
}

static Vec2 centre(const Widget& w) {
  Rect r = w.screen_rect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The nearest button in the direction `d`, favouring those straight ahead.
static Button* step_from(Button* from, Vec2 d, const std::vector<Button*>& buttons) {
  Vec2 p = centre(*from);
  Button* best = nullptr;
  float best_cost = 0;
  for (Button* b : buttons) {
    if (b == from) continue;
    Vec2 q = centre(*b);
    // `ahead` is the distance along d, `side` the distance across it, counted double. Going right
    // from (0, 0), a button at (100, 30) costs 160 and one at (120, 0) costs 120, so the farther
    // one wins.
    float ahead = (q.x - p.x) * d.x + (q.y - p.y) * d.y;
    if (ahead <= 1) continue;
    float side = std::fabs((q.x - p.x) * d.y - (q.y - p.y) * d.x);
    float cost = ahead + 2 * side;
    if (!best || cost < best_cost) {
      best = b;
      best_cost = cost;
    }
  }
  return best;
}

void UiInput::navigate(Engine& engine) {
  const Input& in = engine.input();
  std::vector<Button*> buttons = navigable_buttons(engine);
  // A focus that left the reachable set (its dialog closed, the scene changed) is dropped.
  if (focus_ && std::find(buttons.begin(), buttons.end(), focus_.get()) == buttons.end()) set_focus(nullptr);

  Vec2 d{};
  if (in.key_down("Left")) d = {-1, 0};
  if (in.key_down("Right")) d = {1, 0};
  if (in.key_down("Up")) d = {0, 1};
  if (in.key_down("Down")) d = {0, -1};
  if ((d.x != 0 || d.y != 0) && !buttons.empty()) {
    if (!focus_) set_focus(buttons.front());
    else if (Button* next = step_from(focus_.get(), d, buttons)) set_focus(next);
  }

  bool confirm_down = in.key_down("Return") || in.key_down("Space") || in.virtual_button_down("Jump");
  bool confirm_up = in.key_up("Return") || in.key_up("Space") || in.virtual_button_up("Jump");
  // One confirm key at a time: until the remembered button is released, another press is ignored.
  if (confirm_down && focus_ && !key_pressed_) {
    key_pressed_ = focus_;
    focus_->press();
  }
  if (confirm_up && key_pressed_) {
    // Copied and cleared before release() runs bindings, which may destroy the button;
    // reachability is worked out beforehand for the same reason.
    Ref<Button> b = key_pressed_;
    key_pressed_ = nullptr;
    bool still_reachable = std::find(buttons.begin(), buttons.end(), b.get()) != buttons.end();
    b->release();
    if (b && still_reachable) b->click();
  }

  if (in.key_down("Escape"))
    if (BackAction* back = back_target(engine)) back->run();
}

static bool hold_key_down(const Input& in, const Button& b) {
  for (const std::string& k : b.hold_keys)
    if (in.key(k) || in.virtual_button(k)) return true;
  return false;
}

void UiInput::hold_by_keys(Engine& engine) {
  const Input& in = engine.input();
  // Let go once the keys are up or the button can no longer be touched.
  std::erase_if(key_held_, [&](Ref<Button>& b) {
    if (!b || !b->pressed()) return true;  // a finger let go of it meanwhile
    if (b->shown() && b->interactable && hold_key_down(in, *b)) return false;
    b->release();
    return true;
  });
  if (!in.any_held()) return;
  for (Button* b : engine.key_held_buttons().items()) {
    if (b->pressed() || !b->alive() || !pressable(*b) || !b->shown() || !hold_key_down(in, *b)) continue;
    b->press();
    key_held_.emplace_back(b);
  }
}

void UiInput::process(Engine& engine) {
  navigate(engine);
  hold_by_keys(engine);
  for (const Touch& t : engine.input().touches()) {
    switch (t.phase) {
      case TouchPhase::began: {
        Widget* w = hit_test(engine, t.position);
        held_[t.finger_id] = w;
        if (auto* b = dynamic_cast<Button*>(w)) b->press();
        if (auto* s = dynamic_cast<Slider*>(w)) drag(*s, t.position);
        break;
      }
      case TouchPhase::moved:
        if (auto it = held_.find(t.finger_id); it != held_.end())
          if (auto* s = dynamic_cast<Slider*>(it->second.get())) drag(*s, t.position);
        break;
      case TouchPhase::ended:
      case TouchPhase::canceled: {
        auto it = held_.find(t.finger_id);
        if (it == held_.end()) break;
        Ref<Widget> w = it->second;
        held_.erase(it);
        if (auto* b = dynamic_cast<Button*>(w.get())) {
          bool inside = b->shown() && b->screen_rect().contains(t.position);
          b->release();
          if (inside && t.phase == TouchPhase::ended && w) b->click();
        }
        break;
      }
      case TouchPhase::stationary: break;
    }
  }
}

}  // namespace pf
