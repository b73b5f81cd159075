#include "services/ads_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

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
  // The answer may come after the manager is gone, hence the check of self. sdkinilized must be
  // stored before the four set-up calls, because gate_g() reads it when they ask for loads. They
  // run after a failed start too, and leave it to the gates to decide what goes ahead.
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
  // Asks for a connection of either kind and, unlike gate_g(), ignores how the SDK's start went.
  int r = engine().app().reachability();
  return r == 1 || r == 2;
}

// Over a local network loads go ahead even when the SDK did not report a good start.
bool AdsSDKManager::gate_g() const {
  int r = engine().app().reachability();
  return (sdkinilized && r == 1) || r == 2;
}

float AdsSDKManager::retry_delay(int attempt) {
  // The cap is applied to the exponent before the power is taken, so even an attempt of INT_MAX
  // gives 64 seconds. Attempt 3 gives 8.
  return static_cast<float>(std::pow(2.0, static_cast<double>(std::min(6, attempt))));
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
  // InAdFlow is not set here; the displayed handler of this format does that once the ad is up.
  if (sdk().is_ready(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId))
    sdk().show(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId);
}

bool AdsSDKManager::IsInterLoaded() const { return sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId); }

// ---- loading ----

void AdsSDKManager::LoadInterstitial() {
  // An ad that is already waiting is kept and not requested again, so handlers and callers may ask
  // for a load freely.
  if (gate_g() && !sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId))
    sdk().load(AdFormat::interstitial, InterstitialAdUnitId);
}

void AdsSDKManager::LoadRewardedAd() {
  if (gate_g() && !sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId))
    sdk().load(AdFormat::rewarded, RewardedAdUnitId);
}

void AdsSDKManager::LoadRewardedInterstitialAd() {
  // This load goes straight to the SDK, with neither the network gate nor the readiness check of
  // the other two.
  sdk().load(AdFormat::rewarded_interstitial, RewardedInterstitialAdUnitId);
}

// ---- format set-up ----
// One row a format: what each SDK event does. Each format subscribes every event the SDK has
// for it; the revenue events, and those a format leaves alone, get handlers that do nothing,
// as the game records nothing from them.

namespace {

using Handler = std::function<void(const std::string&)>;

enum class On {
  unsubscribed,          // no handler at all
  nothing,               // a handler that does nothing
  reset_retries,         // a fill: the back-off starts again
  retry,                 // a failed load: the format's retry count up, then its load after the back-off
  load,                  // the format's load again
  ad_flow,               // the ad has the screen: the next pause/resume pair is the ad's
  interstitial_closed,   // the last interstitial request's callback, then a new load
  pay,                   // keys::WatchYes, then the rewarded ad's callback
  banner_again,          // the run's manager makes its banner again (after the app-open ad)
};

struct FormatEvents {
  AdFormat format;
  On loaded = On::unsubscribed, load_failed = On::unsubscribed, display_failed = On::unsubscribed,
     displayed = On::unsubscribed, clicked = On::unsubscribed, hidden = On::unsubscribed,
     reward_received = On::unsubscribed, revenue_paid = On::unsubscribed;
  // A format that retries: its retry count and its load, by name (for the delayed call) and
  // as a function.
  int AdsSDKManager::*retries = nullptr;
  const char* load_op = nullptr;
  void (AdsSDKManager::*load)() = nullptr;
};

using Ads = AdsSDKManager;
constexpr FormatEvents kFormatEvents[] = {
    {.format = AdFormat::interstitial, .loaded = On::reset_retries, .load_failed = On::retry,
     .display_failed = On::load, .hidden = On::interstitial_closed, .revenue_paid = On::nothing,
     .retries = &Ads::interstitialRetryAttempt, .load_op = "LoadInterstitial", .load = &Ads::LoadInterstitial},
    {.format = AdFormat::rewarded, .loaded = On::reset_retries, .load_failed = On::retry, .display_failed = On::load,
     .displayed = On::ad_flow, .clicked = On::ad_flow, .hidden = On::load, .reward_received = On::pay,
     .revenue_paid = On::nothing,
     .retries = &Ads::rewardedRetryAttempt, .load_op = "LoadRewardedAd", .load = &Ads::LoadRewardedAd},
    {.format = AdFormat::rewarded_interstitial, .loaded = On::reset_retries, .load_failed = On::retry,
     .display_failed = On::load, .displayed = On::ad_flow, .clicked = On::nothing, .hidden = On::load,
     .reward_received = On::nothing, .revenue_paid = On::nothing,
     .retries = &Ads::rewardedInterstitialRetryAttempt, .load_op = "LoadRewardedInterstitialAd",
     .load = &Ads::LoadRewardedInterstitialAd},
    {.format = AdFormat::app_open, .display_failed = On::banner_again, .displayed = On::nothing,
     .hidden = On::banner_again},
    {.format = AdFormat::banner, .loaded = On::nothing, .load_failed = On::nothing, .clicked = On::ad_flow,
     .revenue_paid = On::nothing},
    {.format = AdFormat::mrec, .loaded = On::nothing, .load_failed = On::nothing, .clicked = On::ad_flow,
     .revenue_paid = On::nothing},
};

constexpr bool rows_in_format_order() {
  for (size_t i = 0; i < std::size(kFormatEvents); ++i)
    if (static_cast<size_t>(kFormatEvents[i].format) != i) return false;
  return true;
}
static_assert(std::size(kFormatEvents) == pf::kAdFormatCount && rows_in_format_order());

// Every handler holds a reference that goes null with its manager, and checks it again after
// running game code, which may have destroyed it.
Handler handler(pf::Engine& engine, On on, const FormatEvents& row, const Self& self) {
  switch (on) {
    case On::unsubscribed: return {};
    case On::nothing: return [](const std::string&) {};
    case On::reset_retries:
      return [self, retries = row.retries](const std::string&) {
        if (self) self.get()->*retries = 0;
      };
    case On::retry:
      return [self, retries = row.retries, op = row.load_op](const std::string&) {
        if (!self) return;
        int& attempt = self.get()->*retries;
        if (attempt < INT_MAX) ++attempt;
        self->invoke(op, AdsSDKManager::retry_delay(attempt));
      };
    case On::load:
      return [self, load = row.load](const std::string&) {
        if (self) (self.get()->*load)();
      };
    case On::ad_flow: return [flow = &RunState::of(engine).InAdFlow](const std::string&) { *flow = true; };
    case On::interstitial_closed:
      return [self, load = row.load](const std::string&) {
        if (!self) return;
        if (self->InGameAdCallBack) self->InGameAdCallBack();
        if (self) (self.get()->*load)();
      };
    case On::pay:
      return [self](const std::string&) {
        if (!self) return;
        keys::WatchYes.set(self->engine().prefs(), 1);
        if (self->CallBack) self->CallBack();
      };
    case On::banner_again:
      // The manager of the moment, not of the subscription: the app-open ad subscribes once.
      return [ads = &engine.kept<AdsSDKManager>()](const std::string&) {
        if (*ads) (*ads)->InitializeBannerAds();
      };
  }
  return {};
}

}  // namespace

pf::AdHandlers AdsSDKManager::format_handlers(pf::Engine& engine, AdFormat f, const pf::Ref<AdsSDKManager>& owner) {
  const FormatEvents& row = kFormatEvents[static_cast<size_t>(f)];
  pf::AdHandlers h;
  h.loaded = handler(engine, row.loaded, row, owner);
  h.load_failed = handler(engine, row.load_failed, row, owner);
  h.display_failed = handler(engine, row.display_failed, row, owner);
  h.displayed = handler(engine, row.displayed, row, owner);
  h.clicked = handler(engine, row.clicked, row, owner);
  h.hidden = handler(engine, row.hidden, row, owner);
  h.reward_received = handler(engine, row.reward_received, row, owner);
  h.revenue_paid = handler(engine, row.revenue_paid, row, owner);
  return h;
}

void AdsSDKManager::subscribe(AdFormat f) { sdk().handlers(f) = format_handlers(engine(), f, Self(this)); }

void AdsSDKManager::InitializeInterstitialAds() {
  subscribe(AdFormat::interstitial);
  LoadInterstitial();
}

void AdsSDKManager::InitializeRewardedAds() {
  subscribe(AdFormat::rewarded);
  LoadRewardedAd();
}

void AdsSDKManager::InitializeRewardedInterstitialAds() {
  subscribe(AdFormat::rewarded_interstitial);
  LoadRewardedInterstitialAd();
}

void AdsSDKManager::InitializeBannerAds() {
  subscribe(AdFormat::banner);
  if (!gate_r()) return;
  sdk().create_banner(BannerAdUnitId);
  sdk().set_banner_width(BannerAdUnitId, 320);
  sdk().show_view(AdFormat::banner, BannerAdUnitId);
}

void AdsSDKManager::InitializeMRecAds() {
  subscribe(AdFormat::mrec);
  if (gate_g()) sdk().create_mrec(MRecAdUnitId, 0, 56);
}

void AdsSDKManager::ShowTopBanner() {
  if (gate_g()) sdk().show_view(AdFormat::banner, BannerAdUnitId);
}
void AdsSDKManager::HideTopBanner() {
  if (gate_g()) sdk().hide_view(AdFormat::banner, BannerAdUnitId);
}
// No gate here, so the banner can be taken down even after the network has gone.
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
    sdk.handlers(AdFormat::app_open) = AdsSDKManager::format_handlers(engine(), AdFormat::app_open);
  }
  sdk.show(AdFormat::app_open, AppOpenAdUnitId);
}
