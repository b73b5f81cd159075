#include "rewards/daily_reward.h"

#include <algorithm>
#include <array>
#include <string>

#include "frame/saved_keys.h"
#include "riders/motion_scripts.h"
#include "rewards/local_time.h"

PF_REGISTER(DailyRewardManage) {
  c.field("one", &DailyRewardManage::one)
      .field("Two", &DailyRewardManage::Two)
      .field("Three", &DailyRewardManage::Three)
      .field("Four", &DailyRewardManage::Four)
      .field("Five", &DailyRewardManage::Five)
      .field("Six", &DailyRewardManage::Six)
      .field("SS", &DailyRewardManage::SS)
      .field("myImage", &DailyRewardManage::myImage)
      .field("panell", &DailyRewardManage::panell)
      .field("timeRemaining", &DailyRewardManage::timeRemaining)
      .field("timer", &DailyRewardManage::timer)
      .field("DayCoin", &DailyRewardManage::DayCoin)
      .field("claimText", &DailyRewardManage::claimText)
      .field("score", &DailyRewardManage::score)
      .field("Days", &DailyRewardManage::Days)
      .field("b", &DailyRewardManage::b)
      .field("claimcoinimage", &DailyRewardManage::claimcoinimage)
      .field("dailybtn", &DailyRewardManage::dailybtn)
      .op("AvailDailyReward", &DailyRewardManage::AvailDailyReward)
      .op("dailyrewardbtn", &DailyRewardManage::dailyrewardbtn)
      .op("CloseClaim", &DailyRewardManage::CloseClaim);
}

PF_REGISTER(RewardScript) {
  c.field("img", &RewardScript::img).field("speed", &RewardScript::speed);
}

namespace {

// Indexed by the days already claimed: the first claim, at 0, pays 100 and the seventh, at 6, pays
// 1000.
constexpr std::array<int, 7> kCoins = {100, 200, 300, 400, 500, 600, 1000};
constexpr float kPerSecond = 1.1574074e-5f;  // 1 / 86400: the fill's share of one second

void set_active(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

int DailyRewardManage::reward_for(int days) { return days >= 0 && days < 7 ? kCoins[days] : 0; }

// A stored count outside 0 to 6 reads as 0, which keeps the marker and button lookups based on it
// in range.
int DailyRewardManage::saved_days() const {
  int d = keys::Days.get(engine().prefs());
  return d >= 0 && d <= 6 ? d : 0;
}

// Returns null when the container, the child or its Button is absent, so callers test the result
// before use.
pf::Button* DailyRewardManage::day_button(int index) const {
  if (!DayCoin || index < 0) return nullptr;
  pf::GameObject* child = DayCoin->child(static_cast<size_t>(index));
  return child ? child->get<pf::Button>() : nullptr;
}

void DailyRewardManage::set_all_buttons(bool interactable) {
  if (!DayCoin) return;
  for (pf::GameObject* child : DayCoin->children())
    if (auto* btn = child->get<pf::Button>()) btn->interactable = interactable;
}

void DailyRewardManage::highlight(int index, bool on) const {
  if (index < 0 || static_cast<size_t>(index) >= b.size() || !b[index]) return;
  if (auto* spin = b[index]->get_in_children<RotateObjectC>()) spin->set_enabled(on);
}

// update repeats this every frame for each claimed day, so a change made elsewhere to such a
// button's scale, colour or interactable flag does not last.
void DailyRewardManage::claimed_look(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= b.size() || !b[index]) return;
  pf::GameObject& o = *b[index];
  o.set_active(true);
  o.transform().set_local_scale(pf::Vec3::one());
  if (auto* btn = o.get<pf::Button>()) btn->interactable = false;
  if (auto* img = o.get<pf::Image>()) img->color = c;
}

void DailyRewardManage::save_target() {
  rewards::DateParts p = rewards::date_parts(dateFixed);
  auto& s = engine().prefs();
  // One commit: a kill part way would leave a target of one year and another's day.
  s.batch([&] {
    keys::year.set(s, p.year);
    keys::month.set(s, p.month);
    keys::day.set(s, p.day);
    keys::hour.set(s, p.hour);
    keys::minute.set(s, p.minute);
    keys::second.set(s, p.second);
  });
}

void DailyRewardManage::bound_target(int64_t now) {
  const int64_t end = rewards::bounded_end(dateFixed, now, rewards::kDay);
  if (end == dateFixed) return;
  dateFixed = end;
  save_target();
}

void DailyRewardManage::measure() {
  currentTime = rewards::reward_now(engine());
  bound_target(currentTime);
  remainingTime = dateFixed - currentTime;
  timeRemaining = static_cast<float>(remainingTime);
  if (myImage) myImage->set_fill_amount(timeRemaining * kPerSecond);
}

void DailyRewardManage::start() {
  auto& s = engine().prefs();
  Days = saved_days();
  std::optional<int64_t> saved;
  if (keys::year.has(s))
    saved = rewards::from_parts({keys::year.get(s), keys::month.get(s), keys::day.get(s), keys::hour.get(s),
                                 keys::minute.get(s), keys::second.get(s)});
  if (saved) {
    dateFixed = *saved;
  } else {
    // First run, or parts that are no date: a fresh 24-hour target. "Days" saved as 0 marks
    // the first cycle, whose day 1 waits for nothing; no claim ever saves 0.
    dateFixed = rewards::reward_now(engine()) + rewards::kDay;
    s.batch([&] {
      save_target();
      if (!keys::Days.has(s)) keys::Days.set(s, 0);
    });
  }
  measure();
  set_all_buttons(false);
  // Day 1 of a later cycle waits for the target the seventh claim set, as every other day
  // waits for the claim before it; only the first cycle's day 1 is free.
  const bool first_cycle = keys::Days.has(s) && keys::Days.get(s) == 0;
  if (Days == 0 && (first_cycle || dateFixed <= currentTime)) {
    if (auto* first = day_button(0)) first->interactable = true;
  }
}

void DailyRewardManage::update() {
  Days = saved_days();
  if (Days == 0) {
    if (auto* first = day_button(0); first && first->interactable) highlight(0, true);
  } else {
    const pf::ObjRef* markers[] = {&one, &Two, &Three, &Four, &Five, &Six};
    set_active(*markers[Days - 1], true);
    for (int k = 0; k < Days; ++k) {
      claimed_look(k);
      highlight(k, false);
    }
    pf::Button* next = day_button(Days);
    highlight(Days, next && next->interactable);
  }

  if (myImage && myImage->fill_amount() > 0) {
    myImage->set_fill_amount(myImage->fill_amount() - engine().delta_time() * kPerSecond);
    const int64_t now = rewards::reward_now(engine());
    bound_target(now);
    remainingTime = dateFixed - now;
    // A target already passed while the fill still runs shows 0 : 0 : 0, never a negative time.
    // The clock counts whole seconds, so a span of exactly a day (the second of a claim) has
    // part of its first second gone already: it shows 23 : 59 : 59, not a day's 0 hours.
    rewards::SpanParts p = rewards::span_parts(std::clamp<int64_t>(remainingTime, 0, rewards::kDay - 1));
    if (timer)
      timer->text = std::to_string(p.hours) + " : " + std::to_string(p.minutes) + " : " + std::to_string(p.seconds);
  } else if (DayCoin) {
    // The wait is over: the day due is claimable, day 1 of a later cycle too.
    const auto& children = DayCoin->children();
    for (size_t i = 0; i < children.size(); ++i)
      if (auto* btn = children[i]->get<pf::Button>()) btn->interactable = Days == static_cast<int>(i);
  }
}

void DailyRewardManage::AvailDailyReward() {
  // Only the claimable day's button can claim: a call while the wait runs pays nothing.
  Days = saved_days();
  pf::Button* claimable = day_button(Days);
  if (!claimable || !claimable->interactable) return;

  auto& s = engine().prefs();
  dateFixed = rewards::reward_now(engine()) + rewards::kDay;
  int coins = reward_for(Days);
  int balance = 0;
  // The next target, the coins and the day counted, in one commit; "Days" goes after the
  // seventh, so the next cycle starts at day 1.
  s.batch([&] {
    save_target();
    balance = keys::TotalScore.add(s, coins);
    if (Days + 1 < 7)
      keys::Days.set(s, Days + 1);
    else
      keys::Days.erase(s);
  });
  measure();
  if (claimText) claimText->text = "You Got " + std::to_string(coins) + " Coins";
  if (score) score->text = std::to_string(balance);
  const pf::ObjRef* markers[] = {&one, &Two, &Three, &Four, &Five, &Six};
  if (Days < 6) set_active(*markers[Days], true);
  if (SS) SS->play_one_shot(SS->clip);
  if (SS) SS->play_one_shot("Claim");
  if (flourish) flourish->burst();

  set_active(dailybtn, true);
  set_all_buttons(false);
  set_active(panell, false);
  set_active(claimcoinimage, true);
}

void DailyRewardManage::dailyrewardbtn() {
  set_active(dailybtn, false);
  set_active(panell, true);
}

void DailyRewardManage::CloseClaim() { set_active(claimcoinimage, false); }

void RewardScript::update() {
  // Scaling by frame time makes speed a rate per second, so the turn does not depend on the frame
  // rate.
  if (img) img->transform().rotate({0, 0, speed * engine().delta_time()});
}
