#include "rewards/video_coins.h"

#include <string>

#include "frame/saved_keys.h"
#include "rewards/local_time.h"
#include "services/ads_manager.h"

PF_REGISTER(watchvideo) {
  c.op("skipLevelVideo", &watchvideo::skipLevelVideo)
      .op("watchVideo", &watchvideo::watchVideo)
      .op("ifVideoNotWatched", &watchvideo::ifVideoNotWatched)
      .op("onRewardedVideoCompleted", &watchvideo::onRewardedVideoCompleted)
      .op("ifVideoWatched", &watchvideo::ifVideoWatched);
}

namespace rewards {

namespace {

// The screen's coin buttons with their countdowns, the first one first.
std::vector<CoinOffer> offers(const CoinScreen& screen) {
  std::vector<CoinOffer> all{{screen.CoinButton, screen.coinstimer}};
  all.insert(all.end(), screen.more_offers.begin(), screen.more_offers.end());
  return all;
}

void set_interactable(const CoinScreen& screen, bool on) {
  for (const CoinOffer& o : offers(screen))
    if (pf::Button* btn = o.CoinButton ? o.CoinButton->get<pf::Button>() : nullptr) btn->interactable = on;
}

void set_timer_active(const CoinScreen& screen, bool on) {
  for (const CoinOffer& o : offers(screen))
    if (o.coinstimer) o.coinstimer->object().set_active(on);
}

void set_timer_text(const CoinScreen& screen, const std::string& text) {
  for (const CoinOffer& o : offers(screen))
    if (o.coinstimer) o.coinstimer->text = text;
}

void start_wait(pf::Engine& engine, CoinScreen& screen, int64_t end) {
  auto& s = engine.prefs();
  // A running wait always has its end: the two keys in one commit.
  s.batch([&] {
    keys::watchtime.set(s, 1);
    keys::Firstdate.set(s, date_text(end));
  });
  if (screen.nexttade) *screen.nexttade = end;
}

}  // namespace

void coin_video_frame(pf::Engine& engine, CoinScreen& screen) {
  auto& s = engine.prefs();
  // The flag cleared and the video paid (or the wait begun or ended) in one commit.
  s.batch([&] {
    if (keys::WatchYes.get(s) == 1) {
      keys::WatchYes.set(s, 0);
      CoinSystem(engine, screen);
    }
    StopWatchVideo(engine, screen);
  });
  std::string balance = std::to_string(keys::TotalScore.get(s));
  for (auto& t : screen.balance_texts)
    if (t) t->text = balance;
}

void CoinSystem(pf::Engine& engine, CoinScreen& screen) {
  auto& s = engine.prefs();
  // A count below 0 was never written by a payment; it reads as none watched.
  int watched = keys::watchv.get(s);
  if (watched < 0) watched = 0;
  if (watched >= kVideosPerWindow) return;
  int balance = 0;
  s.batch([&] {
    balance = keys::TotalScore.add(s, screen.coins_per_video);
    keys::watchv.set(s, watched + 1);
    if (watched + 1 == kVideosPerWindow) start_wait(engine, screen, reward_now(engine) + kDay);
  });
  for (auto& t : screen.payment_texts)
    if (t) t->text = std::to_string(balance);
  set_timer_active(screen, false);
}

void StopWatchVideo(pf::Engine& engine, CoinScreen& screen) {
  auto& s = engine.prefs();
  int64_t now = reward_now(engine);
  int watched = keys::watchv.get(s);
  bool waiting = keys::watchtime.get(s) == 1;
  // Keys that disagree with each other (a used-up count with no wait, a wait without a
  // readable end, an end more than a day ahead because the rewards' clock went back to the
  // wall clock's) become one consistent wait that ends at most a day from now. A saved state
  // that already agrees costs no write.
  if (waiting || watched >= kVideosPerWindow) {
    std::optional<int64_t> end = parse_date_text(keys::Firstdate.get(s));
    bool end_ok = end && bounded_end(*end, now, kDay) == *end;
    s.batch([&] {
      if (watched != kVideosPerWindow) keys::watchv.set(s, kVideosPerWindow);
      if (!waiting || !end_ok) start_wait(engine, screen, end_ok ? *end : now + kDay);
    });
  }
  if (keys::watchtime.get(s) != 1) return;

  int64_t end = parse_date_text(keys::Firstdate.get(s)).value_or(now);
  set_timer_active(screen, true);
  set_interactable(screen, false);
  int64_t left = end > now ? end - now : 0;
  SpanParts p = span_parts(left);
  set_timer_text(screen, std::to_string(p.days * 24 + p.hours) + ":" + std::to_string(p.minutes) + ":" +
                             std::to_string(p.seconds));
  if (end <= now) {
    set_timer_text(screen, "watch video");
    s.batch([&] {
      keys::watchv.set(s, 0);
      keys::watchtime.set(s, 0);
      keys::Firstdate.set(s, "");
    });
    set_interactable(screen, true);
  }
}

void request_coin_video(pf::Engine& engine, std::function<void()> on_reward) {
  if (AdsSDKManager* ads = engine.kept<AdsSDKManager>().get()) ads->ShowRewardedAd(std::move(on_reward));
}

// The mode matters only for indices 1 to 3, where index 2 sets car2 in mode 0 and Horse2 in mode
// 1. Indices 4 to 8 set the same key in every mode: 5 picks later[1], car5. The result depends on
// the index alone, so another mode with index 2 returns true without a write.
bool unlock_by_video(pf::SettingsStore& store, int mode, int index) {
  static constexpr keys::IntKey bike[] = {keys::car1, keys::car2, keys::car3};
  static constexpr keys::IntKey horse[] = {keys::Horse1, keys::Horse2, keys::Horse3};
  static constexpr keys::IntKey later[] = {keys::car4, keys::car5, keys::car6, keys::car7, keys::car8};
  if (index >= 1 && index <= 3) {
    if (mode == 0) bike[index - 1].set(store, 1);
    else if (mode == 1) horse[index - 1].set(store, 1);
  } else if (index >= 4 && index <= 8) {
    later[index - 4].set(store, 1);
  }
  return index >= 1 && index <= 8;
}

}  // namespace rewards

void watchvideo::skipLevelVideo() {
  if (!engine().kept<AdsSDKManager>()) return;
  engine().kept<AdsSDKManager>()->ShowRewardedAd([self = pf::Ref<watchvideo>(this)] {
    if (self) self->onRewardedVideoCompleted();
  });
}

void watchvideo::watchVideo() { ifVideoNotWatched(); }

void watchvideo::ifVideoNotWatched() { engine().load_scene("CrazyLevelScene"); }

void watchvideo::onRewardedVideoCompleted() { ifVideoWatched(); }

// Only raises the flag; update performs the skip, so the ad callback itself doesn't change the
// level.
void watchvideo::ifVideoWatched() { keys::skiplevel.set(engine().prefs(), 1); }

// The level manager is the race's; it is reached by its registered operation, so this hook
// needs no more of the race than its name.
void watchvideo::update() {
  auto& s = engine().prefs();
  if (keys::skiplevel.get(s) != 1) return;
  // Cleared before the skip and even when no QuestManager is on this object, so a request is used
  // once and can't carry over to a later level.
  keys::skiplevel.set(s, 0);
  // The is_behaviour test is what makes the static_cast below valid, as the lookup by name yields
  // only a Component.
  if (pf::Component* quests = object().get_by_type_name("QuestManager"); quests && quests->is_behaviour()) {
    pf::Binding skip{static_cast<pf::Behaviour*>(quests), "SkipLevel"};
    skip.invoke(engine());
  }
}
