#include "platform/standins/timed_rewards.h"

#include <utility>

#include "platform/core/engine.h"

namespace pf {

namespace {

class SimulatedTimedRewards final : public TimedRewardsPackage {
 public:
  explicit SimulatedTimedRewards(Engine& engine) : engine_(engine) {}

  int add_claim_listener(Listener fn) override {
    listeners_.emplace_back(++last_handle_, std::move(fn));
    return last_handle_;
  }
  void remove_claim_listener(int handle) override {
    std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
  }
  std::optional<Prize> prize(int index) const override {
    if (index < 0 || index >= prize_count()) return std::nullopt;
    return kPrizes[index];
  }
  int prize_count() const override { return static_cast<int>(std::size(kPrizes)); }

  bool claim(int index) override {
    if (!prize(index)) return false;
    engine_.events().record("timedreward claim " + std::to_string(index));
    // A copy: a listener may unsubscribe while it runs.
    auto now = listeners_;
    // A listener removed during this loop is still called in this round, and one added during it
    // first hears the next claim.
    for (auto& [handle, fn] : now) fn(index);
    return true;
  }

 private:
  static inline const Prize kPrizes[] = {{"coins", 50}, {"coins", 100}, {"coins", 250}, {"gems", 5}};
  Engine& engine_;
  std::vector<std::pair<int, Listener>> listeners_;
  int last_handle_ = 0;
};

}  // namespace

std::unique_ptr<TimedRewardsPackage> TimedRewardsPackage::make(Engine& engine) {
  return std::make_unique<SimulatedTimedRewards>(engine);
}

}  // namespace pf
