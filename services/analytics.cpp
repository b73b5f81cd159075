#include "services/analytics.h"

#include <string>

#include "platform/store/settings_store.h"
#include "frame/saved_keys.h"

void InitWithDefault::awake() {
  IsanalyticsEnaable.store(false);
  service_ = std::make_unique<pf::Analytics>();
  pf::Analytics* service = service_.get();
  // Runs on the main thread, when the engine hands the check's answer over.
  service_->check_and_fix_dependencies(engine(), [this, service](int status) {
    if (status != 0) {
      failed_status_.store(status);
      IsanalyticsEnaable.store(false);
      return;
    }
    service->default_instance();
    IsanalyticsEnaable.store(true);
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

// Read and written with one atomic load or store, so the driver may look at it while the
// dependency check's worker is still running.
PF_REGISTER(InitWithDefault) { c.static_field("IsanalyticsEnaable", &InitWithDefault::IsanalyticsEnaable); }

namespace analytics {

void send_level_event(pf::Engine& engine, const char* bike_prefix, const char* horse_prefix) {
  auto& prefs = engine.prefs();
  int mode = keys::Mode.get(prefs);
  std::string event;
  if (mode == 0) event = bike_prefix + std::to_string(keys::Quest.get(prefs));
  else if (mode == 1) event = horse_prefix + std::to_string(keys::Quest1.get(prefs));
  else return;
  if (InitWithDefault::IsanalyticsEnaable.load()) pf::Analytics::log_event(engine.events(), event);
}

}  // namespace analytics
