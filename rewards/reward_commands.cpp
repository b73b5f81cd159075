// Driver command of the timed-reward package: `timedreward claim N` raises its claim-prize
// event for prize N, as the package's own panel would.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/standins/timed_rewards.h"

namespace {

std::optional<std::string> run_timedreward(pf::Driver& d, const std::vector<std::string>& a) {
  if (a.size() != 2 || a[0] != "claim") return std::string("usage: timedreward claim N");
  auto& pkg = d.engine().package<pf::TimedRewardsPackage>();
  int index = 0;
  try {
    size_t used = 0;
    index = std::stoi(a[1], &used);
    if (used != a[1].size()) return "not a prize index: " + a[1];
  } catch (const std::exception&) {
    return "not a prize index: " + a[1];
  }
  if (!pkg.claim(index))
    return "no prize " + a[1] + " (the package has " + std::to_string(pkg.prize_count()) + ")";
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("timedreward", pf::DriverCommand{"timedreward claim N",
                                                   "the timed-reward package pays prize N", run_timedreward});
