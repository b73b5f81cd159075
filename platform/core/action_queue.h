// Work handed to the main thread. Any thread may post; the frame drains the queue in posting
// order. The pending list is swapped out under the lock and run unlocked, so an action posted
// while a pass runs waits for the next pass. The only lock in the game lives here.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/object.h"

namespace pf {

class ActionQueue {
 public:
  // `owner`, when given, must still be alive when the action runs, else it is skipped.
  void post(std::function<void()> action, const Object* owner = nullptr);
  // Runs what was pending when the pass began; returns how many ran.
  size_t drain();
  size_t pending() const;

 private:
  struct Item {
    std::function<void()> action;
    std::shared_ptr<const Life> owner;  // null: no owner to check
  };
  mutable std::mutex mutex_;
  std::vector<Item> pending_;
  std::vector<Item> running_;
};

}  // namespace pf
