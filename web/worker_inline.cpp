// The browser build has no threads: a worker's job runs to its end where it is started.
#include "platform/core/worker.h"

namespace pf {

bool Worker::threads() { return false; }

void Worker::start(std::function<void()> job) {
  started_ = true;
  job();
}

}  // namespace pf
