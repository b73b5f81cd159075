#include "platform/standins/analytics.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/events.h"

namespace pf {

Analytics::~Analytics() {
  if (!worker_.joinable()) return;
  worker_.join();
  // The check is over: what it found is handed over now rather than lost with the service.
  engine_->outside_work().settle(this);
}

void Analytics::check_and_fix_dependencies(Engine& engine, std::function<void(int status)> done) {
  if (worker_.joinable()) return;
  engine_ = &engine;
  int status = engine.package<AnalyticsOutcome>().available ? 0 : kMissingDependencies;
  auto answer = engine_->outside_work().expect<int>(kSimulatedLatency, kCheckTimeout, kNoAnswer, std::move(done), this);
  worker_.start([answer = std::make_shared<OutsideWork::Answer<int>>(std::move(answer)), status] { answer->give(status); });
}

void Analytics::log_event(EventLog& events, std::string_view name) {
  events.record("analytics " + std::string(name));
}

}  // namespace pf
