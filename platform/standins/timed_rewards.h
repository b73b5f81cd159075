// The daily and timed reward package: its own panel hands out prizes and announces each one
// with a claim-prize event carrying the prize's index; the game listens and looks the prize
// up. The simulated package raises the event when the driver says so (`timedreward claim N`)
// and knows a short fixed prize table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/packages.h"

namespace pf {

class TimedRewardsPackage : public StandIn {
 public:
  static std::unique_ptr<TimedRewardsPackage> make(Engine& engine);

  struct Prize {
    std::string unit;  // what the amount counts: "coins", "gems"
    int amount = 0;
  };
  using Listener = std::function<void(int index)>;

  // A handle for remove_listener; 0 is never one.
  virtual int add_claim_listener(Listener fn) = 0;
  virtual void remove_claim_listener(int handle) = 0;
  // Nothing for an index the package does not have.
  virtual std::optional<Prize> prize(int index) const = 0;
  virtual int prize_count() const = 0;
  // The package's panel paid prize `index`: every listener hears it. False when no such prize.
  virtual bool claim(int index) = 0;
};

}  // namespace pf
