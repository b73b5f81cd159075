#include "platform/core/worker.h"

namespace pf {

bool Worker::threads() { return true; }

void Worker::start(std::function<void()> job) {
  thread_ = std::thread(std::move(job));
  started_ = true;
}

}  // namespace pf
