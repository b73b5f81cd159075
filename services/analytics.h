// Analytics start-up and the race's three event moments.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/standins/analytics.h"

class InitWithDefault : public pf::Behaviour {
  PF_BEHAVIOUR(InitWithDefault)

 public:
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void report_failure();
  // Declared before the service, so it outlives the worker the service joins.
  std::atomic<int> failed_status_{0};  // handed to the main thread for the error line
  std::unique_ptr<pf::Analytics> service_;
};

namespace analytics {

// Sends prefix + the mode's saved level ("Quest" in Bike Mode, "Quest1" in Horse Mode) when
// the service is usable; saved "Mode" other than 0 or 1 sends nothing.
void send_level_event(pf::Engine& engine, const char* bike_prefix, const char* horse_prefix);

inline constexpr const char* kStartBike = "Level_Start_Bike_Mode_Level";
inline constexpr const char* kStartHorse = "Level_Start_Horse_Mode_Level";
inline constexpr const char* kFailedBike = "Level_Failed_Bike_Mode_Level";
inline constexpr const char* kFailedHorse = "Level_Failed_Horse_Mode_Level";
inline constexpr const char* kSuccessBike = "Level_Success_Bike_Mode_Lvl";
inline constexpr const char* kSuccessHorse = "Level_Success_Horse_Mode_Lvl";

}  // namespace analytics
