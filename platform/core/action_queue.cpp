/*
 * Posted actions gather under the mutex until drain() runs them in posting order, skipping those
 * whose owner is no longer alive.
 */
#include "platform/core/action_queue.h"

namespace pf {

void ActionQueue::post(std::function<void()> action, const Object* owner) {
  Item item{std::move(action), owner ? owner->life() : nullptr};
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(item));
}

size_t ActionQueue::drain() {
  {
    std::lock_guard lock(mutex_);
    // Swapping lets actions run unlocked, so one may post another, which waits for the next drain.
    running_.swap(pending_);
  }
  size_t ran = 0;
  for (auto& item : running_) {
    if (item.owner && !item.owner->alive) continue;
    item.action();
    ++ran;
  }
  running_.clear();
  return ran;
}

size_t ActionQueue::pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace pf
