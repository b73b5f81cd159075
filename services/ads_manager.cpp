#include "services/ads_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "frame/run_state.h"
#include "frame/saved_keys.h"

PF_REGISTER(AdsSDKManager) {
  c.shared_field("instance", &pf::Kept<AdsSDKManager>::instance)
      .shared_field("InAdFlow", &RunState::InAdFlow)
      .field("AdsSdkKey", &AdsSDKManager::AdsSdkKey)
      .field("InterstitialAdUnitId", &AdsSDKManager::InterstitialAdUnitId)
      .field("RewardedAdUnitId", &AdsSDKManager::RewardedAdUnitId)
      .field("RewardedInterstitialAdUnitId", &AdsSDKManager::RewardedInterstitialAdUnitId)
      .field("BannerAdUnitId", &AdsSDKManager::BannerAdUnitId)
      .field("MRecAdUnitId", &AdsSDKManager::MRecAdUnitId)
      .field("interstitialRetryAttempt", &AdsSDKManager::interstitialRetryAttempt)
      .field("rewardedRetryAttempt", &AdsSDKManager::rewardedRetryAttempt)
      .field("rewardedInterstitialRetryAttempt", &AdsSDKManager::rewardedInterstitialRetryAttempt)
      .field("sdkinilized", &AdsSDKManager::sdkinilized)
      .field("i", &AdsSDKManager::i)
      .op("ShowInterstitial", static_cast<void (AdsSDKManager::*)()>(&AdsSDKManager::ShowInterstitial))
      .op("ShowRewardedInterstitialAd", &AdsSDKManager::ShowRewardedInterstitialAd)
      .op("LoadInterstitial", &AdsSDKManager::LoadInterstitial)
      .op("LoadRewardedAd", &AdsSDKManager::LoadRewardedAd)
      .op("LoadRewardedInterstitialAd", &AdsSDKManager::LoadRewardedInterstitialAd)
      .op("InitializeInterstitialAds", &AdsSDKManager::InitializeInterstitialAds)
      .op("InitializeRewardedAds", &AdsSDKManager::InitializeRewardedAds)
      .op("InitializeRewardedInterstitialAds", &AdsSDKManager::InitializeRewardedInterstitialAds)
      .op("InitializeBannerAds", &AdsSDKManager::InitializeBannerAds)
      .op("InitializeMRecAds", &AdsSDKManager::InitializeMRecAds)
      .op("ShowTopBanner", &AdsSDKManager::ShowTopBanner)
      .op("HideTopBanner", &AdsSDKManager::HideTopBanner)
      .op("DestroyTopBanner", &AdsSDKManager::DestroyTopBanner)
      .op("ShowNative", &AdsSDKManager::ShowNative)
      .op("HideNative", &AdsSDKManager::HideNative);
}

PF_REGISTER(AppOpenManager) {
  c.shared_field("instance", &pf::Kept<AppOpenManager>::instance)
      .field("AppOpenAdUnitId", &AppOpenManager::AppOpenAdUnitId)
      .op("ShowAdIfReady", &AppOpenManager::ShowAdIfReady);
}

using pf::AdFormat;
using Self = pf::Ref<AdsSDKManager>;

// ---- life ----

bool AdsSDKManager::is_copy() const {
  const pf::Ref<AdsSDKManager>& kept = engine().kept<AdsSDKManager>();
  return kept && kept.get() != this;
}

bool& AdsSDKManager::in_ad_flow() const { return RunState::of(engine()).InAdFlow; }

void AdsSDKManager::awake() {
  if (is_copy()) {
    engine().destroy_immediate(&object());
    return;
  }
  engine().kept<AdsSDKManager>() = this;
  engine().dont_destroy_on_load(&object());
}

void AdsSDKManager::start() {
  sdkinilized = false;
  if (engine().app().reachability() == 0) {
    // Offline at start: no ads for the rest of this run.
    engine().log("Check internet connection");
    return;
  }
  sdk().set_sdk_key(AdsSdkKey);
  sdk().initialize([self = Self(this)](bool success) {
    if (!self) return;
    self->sdkinilized = success;
    self->InitializeInterstitialAds();
    self->InitializeRewardedAds();
    self->InitializeBannerAds();
    self->InitializeMRecAds();
  });
}

// Handlers hold a reference that goes null with the manager; dropping them here as well keeps
// the SDK from calling into a manager of a finished run.
void AdsSDKManager::on_destroy() {
  if (engine().kept<AdsSDKManager>().get() != this) return;
  for (AdFormat f : {AdFormat::interstitial, AdFormat::rewarded, AdFormat::rewarded_interstitial,
                     AdFormat::banner, AdFormat::mrec})
    sdk().handlers(f) = {};
}

// The ad's own trip to the background and back is two notifications; only after both does a
// return belong to the player again.
void AdsSDKManager::on_application_pause(bool paused) {
  if (in_ad_flow()) {
    ++i;
    if (i >= 2) {
      in_ad_flow() = false;
      i = 0;
    }
    return;
  }
  if (!paused && engine().kept<AppOpenManager>()) engine().kept<AppOpenManager>()->ShowAdIfReady();
}

// ---- gates ----

bool AdsSDKManager::gate_r() const {
  int r = engine().app().reachability();
  return r == 1 || r == 2;
}

// Over a local network loads go ahead even when the SDK did not report a good start.
bool AdsSDKManager::gate_g() const {
  int r = engine().app().reachability();
  return (sdkinilized && r == 1) || r == 2;
}

float AdsSDKManager::retry_delay(int attempt) {
  return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
}

void AdsSDKManager::retry(int& attempt, const char* load_op) {
  if (attempt < INT_MAX) ++attempt;
  invoke(load_op, retry_delay(attempt));
}

// ---- showing ----

void AdsSDKManager::ShowInterstitial(std::function<void()> callback) {
  if (!gate_r()) return;
  InGameAdCallBack = std::move(callback);
  if (sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId)) {
    in_ad_flow() = true;
    sdk().show(AdFormat::interstitial, InterstitialAdUnitId);
  }
}

void AdsSDKManager::ShowRewardedAd(std::function<void()> callback) {
  if (!gate_g() || !sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId)) return;
  in_ad_flow() = true;
  CallBack = std::move(callback);
  sdk().show(AdFormat::rewarded, RewardedAdUnitId);
}

void AdsSDKManager::ShowRewardedInterstitialAd() {
  if (sdk().is_ready(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId))
    sdk().show(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId);
}

bool AdsSDKManager::IsInterLoaded() const { return sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId); }

// ---- loading ----

void AdsSDKManager::LoadInterstitial() {
  if (gate_g() && !sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId))
    sdk().load(AdFormat::interstitial, InterstitialAdUnitId);
}

void AdsSDKManager::LoadRewardedAd() {
  if (gate_g() && !sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId))
    sdk().load(AdFormat::rewarded, RewardedAdUnitId);
}

void AdsSDKManager::LoadRewardedInterstitialAd() {
  sdk().load(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId);
}

// ---- format set-up ----
// Each format subscribes every event the SDK has for it; the revenue events, and those a
// format leaves alone, get handlers that do nothing, as the game records nothing from them.

void AdsSDKManager::InitializeInterstitialAds() {
  pf::AdHandlers h;
  h.loaded = [self = Self(this)](const std::string&) {
    if (self) self->interstitialRetryAttempt = 0;
  };
  h.load_failed = [self = Self(this)](const std::string&) {
    if (self) self->retry(self->interstitialRetryAttempt, "LoadInterstitial");
  };
  h.display_failed = [self = Self(this)](const std::string&) {
    if (self) self->LoadInterstitial();
  };
  h.hidden = [self = Self(this)](const std::string&) {
    if (!self) return;
    if (self->InGameAdCallBack) self->InGameAdCallBack();
    if (self) self->LoadInterstitial();
  };
  h.revenue_paid = [](const std::string&) {};
  sdk().handlers(AdFormat::interstitial) = std::move(h);
  LoadInterstitial();
}

void AdsSDKManager::InitializeRewardedAds() {
  pf::AdHandlers h;
  h.loaded = [self = Self(this)](const std::string&) {
    if (self) self->rewardedRetryAttempt = 0;
  };
  h.load_failed = [self = Self(this)](const std::string&) {
    if (self) self->retry(self->rewardedRetryAttempt, "LoadRewardedAd");
  };
  h.display_failed = [self = Self(this)](const std::string&) {
    if (self) self->LoadRewardedAd();
  };
  h.displayed = [flow = &in_ad_flow()](const std::string&) { *flow = true; };
  h.clicked = [flow = &in_ad_flow()](const std::string&) { *flow = true; };
  h.hidden = [self = Self(this)](const std::string&) {
    if (self) self->LoadRewardedAd();
  };
  h.reward_received = [self = Self(this)](const std::string&) {
    if (!self) return;
    keys::WatchYes.set(self->engine().prefs(), 1);
    if (self->CallBack) self->CallBack();
  };
  h.revenue_paid = [](const std::string&) {};
  sdk().handlers(AdFormat::rewarded) = std::move(h);
  LoadRewardedAd();
}

void AdsSDKManager::InitializeRewardedInterstitialAds() {
  pf::AdHandlers h;
  h.loaded = [self = Self(this)](const std::string&) {
    if (self) self->rewardedInterstitialRetryAttempt = 0;
  };
  h.load_failed = [self = Self(this)](const std::string&) {
    if (self) self->retry(self->rewardedInterstitialRetryAttempt, "LoadRewardedInterstitialAd");
  };
  h.display_failed = [self = Self(this)](const std::string&) {
    if (self) self->LoadRewardedInterstitialAd();
  };
  h.displayed = [flow = &in_ad_flow()](const std::string&) { *flow = true; };
  h.clicked = [](const std::string&) {};
  h.hidden = [self = Self(this)](const std::string&) {
    if (self) self->LoadRewardedInterstitialAd();
  };
  h.reward_received = [](const std::string&) {};
  h.revenue_paid = [](const std::string&) {};
  sdk().handlers(AdFormat::rewarded_interstitial) = std::move(h);
  LoadRewardedInterstitialAd();
}

void AdsSDKManager::InitializeBannerAds() {
  pf::AdHandlers h;
  h.loaded = [](const std::string&) {};
  h.load_failed = [](const std::string&) {};
  h.clicked = [flow = &in_ad_flow()](const std::string&) { *flow = true; };
  h.revenue_paid = [](const std::string&) {};
  sdk().handlers(AdFormat::banner) = std::move(h);
  if (!gate_r()) return;
  sdk().create_banner(BannerAdUnitId);
  sdk().set_banner_width(BannerAdUnitId, 320);
  sdk().show_view(AdFormat::banner, BannerAdUnitId);
}

void AdsSDKManager::InitializeMRecAds() {
  pf::AdHandlers h;
  h.loaded = [](const std::string&) {};
  h.load_failed = [](const std::string&) {};
  h.clicked = [flow = &in_ad_flow()](const std::string&) { *flow = true; };
  h.revenue_paid = [](const std::string&) {};
  sdk().handlers(AdFormat::mrec) = std::move(h);
  if (gate_g()) sdk().create_mrec(MRecAdUnitId, 0, 56);
}

void AdsSDKManager::ShowTopBanner() {
  if (gate_g()) sdk().show_view(AdFormat::banner, BannerAdUnitId);
}
void AdsSDKManager::HideTopBanner() {
  if (gate_g()) sdk().hide_view(AdFormat::banner, BannerAdUnitId);
}
void AdsSDKManager::DestroyTopBanner() { sdk().destroy_view(AdFormat::banner, BannerAdUnitId); }
void AdsSDKManager::ShowNative() {
  if (gate_g()) sdk().show_view(AdFormat::mrec, MRecAdUnitId);
}
void AdsSDKManager::HideNative() {
  if (gate_g()) sdk().hide_view(AdFormat::mrec, MRecAdUnitId);
}

// ---- app-open ----

void AppOpenManager::awake() { engine().kept<AppOpenManager>() = this; }

void AppOpenManager::ShowAdIfReady() {
  auto& sdk = engine().package<pf::AdsSdk>();
  if (!sdk.is_ready(AdFormat::app_open, AppOpenAdUnitId)) {
    sdk.load(AdFormat::app_open, AppOpenAdUnitId);
    return;
  }
  if (engine().kept<AdsSDKManager>()) {
    engine().kept<AdsSDKManager>()->DestroyTopBanner();
    engine().kept<AdsSDKManager>()->HideNative();
  }
  if (!subscribed_) {
    subscribed_ = true;
    auto banner_again = [ads = &engine().kept<AdsSDKManager>()](const std::string&) {
      if (*ads) (*ads)->InitializeBannerAds();
    };
    pf::AdHandlers& h = sdk.handlers(AdFormat::app_open);
    h.hidden = banner_again;
    h.display_failed = banner_again;
    h.displayed = [](const std::string&) {};
  }
  sdk.show(AdFormat::app_open, AppOpenAdUnitId);
}
