#include "services/analytics.h"

#include <string>

#include "frame/run_state.h"
#include "platform/store/settings_store.h"
#include "frame/saved_keys.h"

void InitWithDefault::awake() {
  RunState::of(engine()).IsanalyticsEnaable = false;
  service_ = std::make_unique<pf::Analytics>();
  pf::Analytics* service = service_.get();
  // Runs on the main thread, when the engine hands the check's answer over.
  service_->check_and_fix_dependencies(engine(), [this, service](int status) {
    if (status != 0) {
      failed_status_.store(status);
      RunState::of(engine()).IsanalyticsEnaable = false;
      return;
    }
    service->default_instance();
    RunState::of(engine()).IsanalyticsEnaable = true;
  });
}

void InitWithDefault::update() { report_failure(); }

void InitWithDefault::on_destroy() {
  service_.reset();  // waits for the check
  report_failure();
}

// The error line is written on the main thread, where the log lives.
void InitWithDefault::report_failure() {
  if (int status = failed_status_.exchange(0); status != 0)
    engine().log("Could not resolve all analytics dependencies: " + std::to_string(status));
}

PF_REGISTER(InitWithDefault) { c.shared_field("IsanalyticsEnaable", &RunState::IsanalyticsEnaable); }

namespace analytics {

void send_level_event(pf::Engine& engine, const char* bike_prefix, const char* horse_prefix) {
  auto& prefs = engine.prefs();
  int mode = keys::Mode.get(prefs);
  std::string event;
  if (mode == 0) event = bike_prefix + std::to_string(keys::Quest.get(prefs));
  else if (mode == 1) event = horse_prefix + std::to_string(keys::Quest1.get(prefs));
  else return;
  if (RunState::of(engine).IsanalyticsEnaable) pf::Analytics::log_event(engine.events(), event);
}

}  // namespace analytics
