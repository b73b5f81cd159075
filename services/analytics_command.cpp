// `analytics ready|fail`: how the analytics dependency check of the next start ends. The game
// library is linked whole, so this entry joins the driver's table on its own.
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/standins/analytics.h"

namespace {

std::optional<std::string> run_analytics(pf::Driver& driver, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "ready" && args[0] != "fail")) return std::string("usage: analytics ready|fail");
  const bool available = args[0] == "ready";
  driver.carry("analytics", [available](pf::Engine& e) { e.package<pf::AnalyticsOutcome>().available = available; });
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("analytics",
                  pf::DriverCommand{{{"analytics ready|fail", "how the next start's analytics check ends (default ready)"}},
                                    run_analytics});
