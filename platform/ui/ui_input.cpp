#include "platform/ui/ui_input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pf {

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

Widget* UiInput::hit_test(Engine& engine, Vec2 point) {
  std::vector<Canvas*> canvases = engine.canvases().items();
  // Highest sort order first; among equals, the later canvas is on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->enabled || !c->object().active_in_hierarchy()) continue;
    std::vector<Widget*> ws;
    collect(c->object(), ws);
    for (auto w = ws.rbegin(); w != ws.rend(); ++w)  // drawn last = on top
      if ((*w)->screen_rect().contains(point) && (*w)->canvas() == c) return *w;
  }
  return nullptr;
}

static void drag(Slider& s, Vec2 p) {
  Rect r = s.screen_rect();
  if (r.w <= 0) return;
  s.set_value(s.min_value() + clamp01((p.x - r.x) / r.w) * (s.max_value() - s.min_value()));
}

void UiInput::process(Engine& engine) {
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
