// Analytics start-up: the dependency check ends on a worker thread and its answer is handed over
// on the main thread (on the simulated clock in a fixed frame); events are only sent once it
// succeeded.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/standins/analytics.h"
#include "services/analytics.h"

namespace {

struct CheckOutcome {
  bool available;
  bool enabled_after;
  bool error_line;
};

// Runs frames until the check has handed its result over (it finishes within moments).
std::vector<std::string> run_until_settled(pf::Engine& eng, bool expect_enabled, bool expect_line) {
  std::vector<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    eng.frame(1.0f / 60);
    for (auto& e : eng.events().take()) seen.push_back(e);
    bool line = !seen.empty();
    if (RunState::of(eng).IsanalyticsEnaable == expect_enabled && line == expect_line && (expect_enabled || line))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return seen;
}

TEST(AnalyticsStartUp, TheCheckDecidesWhetherTheServiceIsUsable) {
  const CheckOutcome cases[] = {{true, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    pf::Engine eng;
    eng.package<pf::AnalyticsOutcome>().available = c.available;
    eng.create_object("Analytics").add<InitWithDefault>();
    auto lines = run_until_settled(eng, c.enabled_after, c.error_line);
    EXPECT_EQ(RunState::of(eng).IsanalyticsEnaable, c.enabled_after);
    if (c.error_line) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "log Could not resolve all analytics dependencies: 2");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

// The same frame on every run, however quick the worker was: the flag and the error line come
// kSimulatedLatency after the check began, in that frame's action-queue pass.
TEST(AnalyticsStartUp, TheSimulatedClockHandsTheAnswerOverInAFixedFrame) {
  const int due = static_cast<int>(std::ceil(pf::Analytics::kSimulatedLatency * 60 - 1e-6));
  const CheckOutcome cases[] = {{true, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    pf::Engine eng;
    eng.package<pf::AnalyticsOutcome>().available = c.available;
    eng.create_object("Analytics").add<InitWithDefault>();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is long done
    for (int i = 0; i < due - 1; ++i) eng.frame(1.0f / 60);
    EXPECT_FALSE(RunState::of(eng).IsanalyticsEnaable);
    EXPECT_TRUE(eng.events().take().empty());
    eng.frame(1.0f / 60);
    EXPECT_EQ(RunState::of(eng).IsanalyticsEnaable, c.enabled_after);
    EXPECT_EQ(eng.events().take().size(), c.error_line ? 1u : 0u);
  }
}

TEST(AnalyticsStartUp, DestroyingTheObjectWaitsForTheCheck) {
  pf::Engine eng;
  pf::GameObject& o = eng.create_object("Analytics");
  o.add<InitWithDefault>();
  eng.frame(1.0f / 60);
  eng.destroy(&o);
  eng.frame(1.0f / 60);
  // The worker has been joined and its answer handed over with it, before it was due.
  EXPECT_TRUE(RunState::of(eng).IsanalyticsEnaable);
}

// `analytics fail` steers the check of this start and of every later one, as a new process
// started with the setting would; each engine keeps its own outcome.
TEST(AnalyticsStartUp, TheDriversOutcomeHoldsAcrossARelaunch) {
  pf::Engine first, later, untouched;
  std::ostringstream out;
  pf::Driver driver(first, out);
  EXPECT_TRUE(driver.run_line("analytics fail"));
  EXPECT_FALSE(first.package<pf::AnalyticsOutcome>().available);
  driver.prepare(later);
  EXPECT_FALSE(later.package<pf::AnalyticsOutcome>().available);
  EXPECT_TRUE(untouched.package<pf::AnalyticsOutcome>().available);
  EXPECT_TRUE(driver.run_line("analytics ready"));
  driver.prepare(later);
  EXPECT_TRUE(later.package<pf::AnalyticsOutcome>().available);
}

TEST(AnalyticsService, EventsAreRecordedByName) {
  pf::EventLog log;
  pf::Analytics::log_event(log, "Level_Start_Bike_Mode_Level7");
  EXPECT_EQ(log.take(), std::vector<std::string>{"analytics Level_Start_Bike_Mode_Level7"});
}

}  // namespace
