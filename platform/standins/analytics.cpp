/*
 * Runs a pretend dependency check whose outcome is a process-wide flag, reporting it from a worker
 * thread, and writes named events to a log.
 */
#include "platform/standins/analytics.h"

#include <string>

#include "platform/core/events.h"

namespace pf {

namespace {
std::atomic<bool> g_next_check_available{true};
}

void Analytics::set_next_check(bool available) { g_next_check_available.store(available); }
bool Analytics::next_check() { return g_next_check_available.load(); }

Analytics::~Analytics() {
  if (worker_.joinable()) worker_.join();
}

void Analytics::check_and_fix_dependencies(std::function<void(int status)> done) {
  // A finished thread stays joinable, so later calls return without running done.
  if (worker_.joinable()) return;
  int status = next_check() ? 0 : kMissingDependencies;
  worker_ = std::thread([done = std::move(done), status] { done(status); });
}

void Analytics::log_event(EventLog& events, std::string_view name) {
  events.record("analytics " + std::string(name));
}

}  // namespace pf
