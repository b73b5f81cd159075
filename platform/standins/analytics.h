// The analytics service stand-in: a dependency check that completes on a worker thread, the
// default app instance, and events logged by name (recorded as `analytics NAME`).
#pragma once

#include <atomic>
#include <functional>
#include <string_view>
#include <thread>

namespace pf {

class EventLog;

class Analytics {
 public:
  // Status the dependency check reports when something is missing.
  static constexpr int kMissingDependencies = 2;

  // How the dependency check of the next start ends; survives a relaunch in the same process
  // (the driver's `analytics ready|fail`).
  static void set_next_check(bool available);
  static bool next_check();

  Analytics() = default;
  ~Analytics();  // waits for a check still running
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Checks and fixes the service's dependencies; `done` runs on a worker thread with the
  // status (0: available). Only one check per instance.
  void check_and_fix_dependencies(std::function<void(int status)> done);
  // Initialises the service (safe from the worker thread).
  void default_instance() { initialised_.store(true); }
  bool initialised() const { return initialised_.load(); }

  // Logs an event with no parameters, on the main thread.
  static void log_event(EventLog& events, std::string_view name);

 private:
  std::thread worker_;
  std::atomic<bool> initialised_{false};
};

}  // namespace pf
