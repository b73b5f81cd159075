#include "platform/core/outside_work.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pf {

namespace {
// Frame times are floats summed into a double: a due time equal to a frame's time may read a
// hair above it.
constexpr double kDueEpsilon = 1e-9;
}  // namespace

void OutsideWork::Slot::finish(State how) {
  {
    std::lock_guard lock(mutex);
    if (state != State::waiting) return;
    state = how;
    finished_at = WallClock::now();
  }
  cv.notify_all();
}

bool OutsideWork::Slot::wait_until(WallClock::time_point deadline, bool strict) {
  std::unique_lock lock(mutex);
  cv.wait_until(lock, deadline, [this] { return state != State::waiting; });
  // Strictly, an answer past the deadline counts as none, whenever this thread woke: so the
  // outcome depends on the worker alone, not on how late the frame came to look.
  return state == State::answered && (!strict || finished_at <= deadline);
}

bool OutsideWork::Slot::finished() {
  std::lock_guard lock(mutex);
  return state != State::waiting;
}

bool OutsideWork::simulated() const { return engine_.clock().simulated(); }

void OutsideWork::add(double latency, double timeout, std::shared_ptr<Slot> slot, const Object* owner,
                      std::function<void(bool)> deliver) {
  const auto wait = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(std::max(timeout, 0.0)));
  // On the real clock an answer comes when the worker gives it: the latency is the simulated
  // clock's stand-in for that.
  push(engine_.real_time() + (simulated() ? latency : 0), std::move(slot), WallClock::now() + wait, owner,
       std::move(deliver));
}

void OutsideWork::answer_after(double delay, std::function<void()> deliver, const Object* owner) {
  push(engine_.real_time() + delay, nullptr, {}, owner, [deliver = std::move(deliver)](bool) {
    if (deliver) deliver();
  });
}

void OutsideWork::push(double due, std::shared_ptr<Slot> slot, WallClock::time_point deadline, const Object* owner,
                       std::function<void(bool)> deliver) {
  pending_.push_back({next_serial_++, due, std::move(slot), deadline, owner ? owner->life() : nullptr,
                      std::move(deliver)});
  if (!passing_) {
    passing_ = true;
    engine_.actions().post([this] { pass(); });
  }
}

bool OutsideWork::due(Pending& p) const {
  if (p.owner && !p.owner->alive) return true;  // dropped at once, nothing to wait for
  if (p.due > engine_.real_time() + kDueEpsilon) return false;
  return !p.slot || simulated() || p.slot->finished();
}

void OutsideWork::pass() {
  // Only what was asked for before this pass began; each delivery may ask for more, or settle
  // (take) others, so the list is searched afresh after each.
  const uint64_t limit = next_serial_;
  for (;;) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](Pending& p) { return p.serial < limit && due(p); });
    if (it == pending_.end()) break;
    Pending p = std::move(*it);
    pending_.erase(it);
    deliver(std::move(p));
  }
  if (pending_.empty()) {
    passing_ = false;
  } else {
    engine_.actions().post([this] { pass(); });
  }
}

void OutsideWork::settle(const Object* owner) {
  if (!owner) return;
  const uint64_t limit = next_serial_;
  for (;;) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.serial < limit && p.owner == owner->life(); });
    if (it == pending_.end()) break;
    Pending p = std::move(*it);
    pending_.erase(it);
    deliver(std::move(p));
  }
}

void OutsideWork::deliver(Pending p) {
  if (p.owner && !p.owner->alive) return;
  // On the real clock a pass only takes finished work, so only a settle waits there, and an
  // answer counts whenever it came.
  const bool answered = !p.slot || p.slot->wait_until(p.deadline, simulated());
  if (p.owner && !p.owner->alive) return;
  p.deliver(answered);
}

}  // namespace pf
