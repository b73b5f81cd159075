// The game's wrapper of the advertising SDK: AdsSDKManager initialises it and loads, retries
// and shows interstitial, rewarded, banner and MREC ads for the whole run (every other screen
// reaches ads only through the engine's kept AdsSDKManager, `engine().kept<AdsSDKManager>()`); AppOpenManager shows an app-open ad when
// the player comes back to the game.
//
// A paid rewarded ad is reported twice over: the saved flag keys::WatchYes is set (the menu
// and garage pay video coins from it) and then the caller's callback runs. A load that fails
// is tried again after 2, 4, 8, 16, 32, then 64 seconds of game time, for ever.
#pragma once

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/standins/ads_sdk.h"

class AdsSDKManager : public pf::Behaviour {
  PF_BEHAVIOUR(AdsSDKManager)

 public:
  // Set while an ad has the screen: the next pause/resume pair is the ad's, not the player's.

  std::function<void()> CallBack;        // of the rewarded ad being shown
  std::function<void()> InGameAdCallBack;  // of the last interstitial request
  std::string AdsSdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
  std::string BannerAdUnitId;
  std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int rewardedInterstitialRetryAttempt = 0;
  bool sdkinilized = false;
  int i = 0;  // pause notifications counted while InAdFlow is set

  void awake() override;
  void start() override;
  void on_application_pause(bool paused) override;
  void on_destroy() override;

  void ShowInterstitial(std::function<void()> callback);
  void ShowInterstitial() { ShowInterstitial(nullptr); }
  void ShowRewardedAd(std::function<void()> callback);
  void ShowRewardedInterstitialAd();
  void LoadInterstitial();
  bool IsInterLoaded() const;
  void LoadRewardedAd();
  void LoadRewardedInterstitialAd();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeRewardedInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void ShowTopBanner();
  void HideTopBanner();
  void DestroyTopBanner();
  void ShowNative();
  void HideNative();

  // The back-off before the next load after `attempt` failures in a row: 2^min(6, attempt) s.
  static float retry_delay(int attempt);
  // What format `f` subscribes, one table row a format: the handlers act on `owner` (and do
  // nothing once it is gone); the app-open ad's act on `engine`'s manager of the moment.
  static pf::AdHandlers format_handlers(pf::Engine& engine, pf::AdFormat f, const pf::Ref<AdsSDKManager>& owner = {});

 private:
  bool is_copy() const;
  // AdsSDKManager.InAdFlow: an ad is on screen or was tapped, so the next pause notifications are its own.
  bool& in_ad_flow() const;
  bool gate_r() const;
  bool gate_g() const;
  pf::AdsSdk& sdk() const { return engine().package<pf::AdsSdk>(); }
  void subscribe(pf::AdFormat f);
};

class AppOpenManager : public pf::Behaviour {
  PF_BEHAVIOUR(AppOpenManager)

 public:
  std::string AppOpenAdUnitId = "3f9a27c4e1b8d605";

  void awake() override;
  void ShowAdIfReady();

 private:
  bool subscribed_ = false;
};
