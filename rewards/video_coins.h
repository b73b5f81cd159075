// Coins for rewarded videos, shared by the main menu (100 a video) and the garage (50): at most
// three paid videos, then a one-day wait on the local wall clock with a countdown on the coin
// button. Both screens keep one allowance in the store (keys::watchv, keys::watchtime,
// keys::Firstdate). The ad side only leaves keys::WatchYes at 1; the screen's next frame
// clears it and pays, so a reward reported twice before that frame pays once. Times are the
// rewards' clock (rewards::reward_now): a clock set back does not rewind the wait.
//
// The screens' own classes (mainmenu, gameplay) hold a CoinScreen and call in:
//   update():        rewards::coin_video_frame(engine(), screen);
//   videowatching(): rewards::request_coin_video(engine(), [this] { coinAdded(); });
// Also here: the garage's unlock-a-rider-by-video, and `watchvideo`, the skip-level hook.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rewards {

// A further coin button with its own countdown text, kept in step with the screen's first.
struct CoinOffer {
  pf::ObjRef CoinButton;
  pf::Ref<pf::Text> coinstimer;
};

// What a screen with a coin button hands the allowance.
struct CoinScreen {
  int coins_per_video = 100;
  pf::Ref<pf::Text> coinstimer;              // countdown or "watch video"
  pf::ObjRef CoinButton;                     // the coin button's object
  std::vector<CoinOffer> more_offers;        // the same offer elsewhere on the screen
  std::vector<pf::Ref<pf::Text>> payment_texts;  // refreshed at payment, in order
  std::vector<pf::Ref<pf::Text>> balance_texts;  // refreshed every frame
  int64_t* nexttade = nullptr;  // the screen class's own end of the wait, local seconds
};

inline constexpr int kVideosPerWindow = 3;

// The frame step: pay a handed-over reward (keys::WatchYes), then the wait's display and
// expiry, then the balance texts.
void coin_video_frame(pf::Engine& engine, CoinScreen& screen);
// Pays one video unless the allowance is used up; a credit is one store write plus the count.
void CoinSystem(pf::Engine& engine, CoinScreen& screen);
// Shows the countdown while the wait runs and opens the allowance again once it is over.
void StopWatchVideo(pf::Engine& engine, CoinScreen& screen);
// Asks the ad manager for a rewarded video; nothing happens when none can be shown.
void request_coin_video(pf::Engine& engine, std::function<void()> on_reward);

// The garage's unlock by video: by the shown rider index and mode (0 Bike, 1 Horse) sets that
// rider's ownership key. True for indices 1 to 8, which every mode's screen treats as unlocked.
bool unlock_by_video(pf::SettingsStore& store, int mode, int index);

}  // namespace rewards

// Lets a level be skipped after a video, and takes the mode screen straight to level select.
class watchvideo : public pf::Behaviour {
  PF_BEHAVIOUR(watchvideo)

 public:
  void update() override;
  // The skip window's video: its reward sets keys::skiplevel, which the next frame turns into
  // the level manager's SkipLevel. Nothing happens when no rewarded ad can be shown.
  void skipLevelVideo();
  void watchVideo();
  void ifVideoNotWatched();
  void onRewardedVideoCompleted();
  void ifVideoWatched();
};
