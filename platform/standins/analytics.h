// The analytics service stand-in: a dependency check that completes on a worker thread, the
// default app instance, and events logged by name (recorded as `analytics NAME`).
//
// The check's answer reaches the game on the main thread as outside work
// (platform/core/outside_work.h): in the window as soon as the worker has it, on the simulated
// clock kSimulatedLatency after the check began.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/worker.h"
#include "platform/standins/packages.h"

namespace pf {

class Engine;
class EventLog;

// How this engine's dependency checks end (the driver's `analytics ready|fail`, which a
// relaunch keeps).
struct AnalyticsOutcome : StandIn {
  bool available = true;
};

// An Object: the check's answer is owed to it, so it is settled when the service goes and never
// runs after.
class Analytics : public Object {
 public:
  // Status the dependency check reports when something is missing.
  static constexpr int kMissingDependencies = 2;
  // Status of a check that gave no answer within kCheckTimeout.
  static constexpr int kNoAnswer = 7;
  // When the simulated clock hands the check's answer over, in seconds of its time.
  static constexpr double kSimulatedLatency = 0.1;
  // The longest a simulated frame waits for the check's worker, in seconds of wall time.
  static constexpr double kCheckTimeout = 10;


  Analytics() = default;
  // Waits for a check still running and hands its answer over at once.
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Checks and fixes the service's dependencies; `done` runs on `engine`'s main thread, from a
  // frame's action-queue pass (or when this service goes), with the status (0: available).
  // Only one check per instance.
  void check_and_fix_dependencies(Engine& engine, std::function<void(int status)> done);
  // Initialises the service.
  void default_instance() { initialised_.store(true); }
  bool initialised() const { return initialised_.load(); }

  // Logs an event with no parameters, on the main thread.
  static void log_event(EventLog& events, std::string_view name);

 private:
  Engine* engine_ = nullptr;  // the one the check answers through
  Worker worker_;
  std::atomic<bool> initialised_{false};
};

}  // namespace pf
