// Work off the frame: a job run on a thread of its own, or, in a build without threads (the
// browser's, which then runs from any static host with no cross-origin isolation), run to its
// end inside start(). Either way its answer reaches the game as outside work
// (platform/core/outside_work.h), so the game sees no difference. Native: worker.cpp; the
// browser's: web/worker_inline.cpp.
#pragma once

#include <functional>
#include <thread>
#include <utility>

namespace pf {

class Worker {
 public:
  // Whether jobs run on threads of their own in this build.
  static bool threads();

  Worker() = default;
  Worker(Worker&& other) noexcept
      : thread_(std::move(other.thread_)), started_(std::exchange(other.started_, false)) {}
  Worker& operator=(Worker&& other) noexcept {
    join();
    thread_ = std::move(other.thread_);
    started_ = std::exchange(other.started_, false);
    return *this;
  }
  // Waits for the job.
  ~Worker() { join(); }

  // Runs `job`; one job per worker at a time (join the one before).
  void start(std::function<void()> job);
  // True from start() until join(), wherever the job ran.
  bool joinable() const { return started_; }
  void join() {
    if (thread_.joinable()) thread_.join();
    started_ = false;
  }

 private:
  std::thread thread_;
  bool started_ = false;
};

}  // namespace pf
