// Driver command of the timed-reward package: `timedreward claim N` raises its claim-prize
// event for prize N, as the package's own panel would.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"
#include "platform/standins/timed_rewards.h"

namespace {

std::optional<std::string> run_timedreward(pf::Driver& d, const std::vector<std::string>& a) {
  if (a[0] != "claim") return std::string("usage: timedreward claim N");
  auto& pkg = d.engine().package<pf::TimedRewardsPackage>();
  long long index = 0;
  if (!pf::driver::parse_int(a[1], index)) return "not a prize index: " + a[1];
  if (index < 0 || index >= pkg.prize_count() || !pkg.claim(static_cast<int>(index)))
    return "no prize " + a[1] + " (the package has " + std::to_string(pkg.prize_count()) + ")";
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("timedreward",
                  {.forms = {{"timedreward claim N", "the timed-reward package pays prize N (0 to 3)"}},
                   .run = run_timedreward});
