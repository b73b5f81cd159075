#include "platform/ui/flourish.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pf {

void Flourishes::post(Flourish f) {
  f.start = engine().real_time();
  std::erase_if(items_, [now = f.start](const Flourish& old) { return old.start + old.duration < now; });
  items_.push_back(std::move(f));
}

void Flourishes::rise(std::string text, Vec2 at) {
  post({FlourishKind::rise, std::move(text), at, at, 0, kRiseTime});
}

void Flourishes::fly(Vec2 from, Vec2 to) { post({FlourishKind::fly, {}, from, to, 0, kFlyTime}); }

void Flourishes::burst(Vec2 at) { post({FlourishKind::burst, {}, at, at, 0, kBurstTime}); }

void Flourishes::burst() {
  Vec3 p = object().transform().position();
  burst({p.x, p.y});
}

}  // namespace pf
