#include "rewards/time_reward.h"

#include <climits>
#include <cmath>
#include <string>

#include "frame/saved_keys.h"
#include "platform/media/audio.h"
#include "platform/standins/timed_rewards.h"
#include "platform/store/settings_store.h"
#include "rewards/local_time.h"

PF_REGISTER(TimeReward) {
  c.shared_field("instance", &pf::Kept<TimeReward>::instance)
      .field("timeInMinutes", &TimeReward::timeInMinutes)
      .field("claimButtom", &TimeReward::claimButtom)
      .field("displayText", &TimeReward::displayText)
      .field("rewardCoins", &TimeReward::rewardCoins)
      .field("claimimage", &TimeReward::claimimage)
      .field("coins", &TimeReward::coins)
      .field("timeRewardPanel", &TimeReward::timeRewardPanel)
      .op("ClaimReward", &TimeReward::ClaimReward)
      .op("CloseClaim", &TimeReward::CloseClaim);
}

PF_REGISTER(IntegrationTimedRewards) {}

// The saved wait in whole minutes; when absent, the configured one truncated. A saved wait
// below 0 (no claim writes one) reads as 0, so it cannot buy a run of instant claims.
void TimeReward::awake() {
  // A NaN or infinite configured wait counts as 0, because converting such a float to int is
  // undefined.
  float configured = std::isfinite(timeInMinutes) ? std::trunc(timeInMinutes) : 0;
  if (configured > static_cast<float>(INT_MAX)) configured = static_cast<float>(INT_MAX);
  if (configured < static_cast<float>(INT_MIN)) configured = static_cast<float>(INT_MIN);
  int saved = keys::timerewardtime.get(engine().prefs(), static_cast<int>(configured));
  timeInMinutes = static_cast<float>(saved < 0 ? 0 : saved);
}

int64_t TimeReward::wait_seconds() const { return static_cast<int64_t>(static_cast<double>(timeInMinutes) * 60.0); }

void TimeReward::set_target() { targetTime = rewards::reward_now(engine()) + wait_seconds(); }

void TimeReward::start() {
  pf::Ref<TimeReward>& instance = engine().kept<TimeReward>();
  if (!instance) {
    instance = this;
    set_target();
    engine().dont_destroy_on_load(&object());
  } else if (instance.get() != this) {
    engine().destroy_immediate(&object());
  }
}

void TimeReward::update() {
  if (timeRewardPanel) timeRewardPanel->set_active(engine().active_scene_name() == "MainMenu");
  int64_t now = rewards::reward_now(engine());
  // A target further ahead than the wait itself was set before the rewards' clock went back
  // to the wall clock's (a visit to a later year is over).
  targetTime = rewards::bounded_end(targetTime, now, wait_seconds());
  if (targetTime <= now) {
    if (claimButtom) claimButtom->interactable = true;
    if (displayText) displayText->text = "Claim " + std::to_string(rewardCoins) + " coins: \u27a0";
  } else {
    if (claimButtom) claimButtom->interactable = false;
    remainingTime = targetTime - now;
    rewards::SpanParts p = rewards::span_parts(remainingTime);
    if (displayText)
      displayText->text = "Time Remains " + std::to_string(p.minutes) + " : " + std::to_string(p.seconds);
  }
}

void TimeReward::ClaimReward() {
  // Only when the wait is over: a call while it runs pays nothing.
  if (targetTime > rewards::reward_now(engine())) return;
  auto& s = engine().prefs();
  timeInMinutes += 3;
  float whole = std::trunc(timeInMinutes);
  // The longer wait and its coins in one commit.
  int balance = 0;
  s.batch([&] {
    keys::timerewardtime.set(s, whole >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(whole));
    balance = keys::TotalScore.add(s, rewardCoins);
  });
  if (claimimage) claimimage->set_active(true);
  // The claim's sound, on the source beside this one.
  if (auto* sound = object().get<pf::AudioSource>()) sound->play_one_shot("Claim");
  if (flourish) flourish->burst();
  set_target();
  if (coins) coins->text = std::to_string(balance);
  if (claimButtom) claimButtom->interactable = false;
}

void TimeReward::CloseClaim() {
  if (claimimage) claimimage->set_active(false);
}

void IntegrationTimedRewards::on_enable() {
  // The package keeps the callback, so it captures a Ref that is tested on each call instead of a
  // bare this pointer.
  pf::Ref<IntegrationTimedRewards> self(this);
  listener_ = engine().package<pf::TimedRewardsPackage>().add_claim_listener([self](int index) {
    if (self) self->on_claim_prize(index);
  });
}

void IntegrationTimedRewards::on_disable() {
  // 0 stands for no registration, so a second disable, or one without an enable, removes nothing.
  if (listener_ == 0) return;
  engine().package<pf::TimedRewardsPackage>().remove_claim_listener(listener_);
  listener_ = 0;
}

void IntegrationTimedRewards::on_claim_prize(int index) {
  auto prize = engine().package<pf::TimedRewardsPackage>().prize(index);
  // An index without a prize adds nothing and writes nothing out.
  if (!prize) return;
  auto& s = engine().prefs();
  keys::MY_REWARD_KEY.add(s, prize->amount);
  s.write_out_now();
}
