// The main menu's timed reward: coins every few minutes of the local wall clock. Each claim
// makes the next wait three minutes longer (kept in keys::timerewardtime); the target itself
// is not saved, so every launch starts a full wait. One TimeReward lives for the whole run and
// shows its panel only while "MainMenu" is the active scene. Times are the rewards' clock
// (rewards::reward_now): a clock set back does not rewind the wait.
//
// IntegrationTimedRewards listens to the timed-reward package while enabled and adds each
// prize it announces to keys::MY_REWARD_KEY (never to the coin balance).
#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"

class TimeReward : public pf::Behaviour {
  PF_BEHAVIOUR(TimeReward)

 public:

  float timeInMinutes = 5;  // the current wait; as configured, the first wait of a fresh install
  pf::Ref<pf::Button> claimButtom;
  pf::Ref<pf::Text> displayText;
  int rewardCoins = 50;
  int64_t targetTime = 0;     // local seconds; in memory only
  int64_t remainingTime = 0;  // seconds
  pf::ObjRef claimimage;
  pf::Ref<pf::Text> coins;
  pf::ObjRef timeRewardPanel;
  pf::Ref<pf::Flourishes> flourish;  // bursts on every claim (drawn only); may be unset

  void awake() override;
  void start() override;
  void update() override;
  void ClaimReward();
  // The claim pop-up's own close button.
  void CloseClaim();

 private:
  void set_target();
  int64_t wait_seconds() const;
};

class IntegrationTimedRewards : public pf::Behaviour {
  PF_BEHAVIOUR(IntegrationTimedRewards)

 public:
  void on_enable() override;
  void on_disable() override;

 private:
  void on_claim_prize(int index);
  int listener_ = 0;
};
