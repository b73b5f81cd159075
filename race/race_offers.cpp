#include "race/race_offers.h"

#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"
#include "race/quest_manager.h"
#include "services/ads_manager.h"

namespace {

// The one ad manager of the run; none in a scene started without the first scene.
AdsSDKManager* ads(pf::Engine& e) { return e.kept<AdsSDKManager>().get(); }

}  // namespace

void RaceOffers::show_interstitial() {
  if (AdsSDKManager* a = ads(engine())) a->ShowInterstitial();
}

void RaceOffers::hide_native() {
  if (AdsSDKManager* a = ads(engine())) a->HideNative();
}

void RaceOffers::coin2x() {
  if (AdsSDKManager* a = ads(engine()))
    a->ShowRewardedAd([self = pf::Ref<QuestManager>(&qm_)] {
      if (self) self->offers.coin2xclicked();
    });
}

void RaceOffers::coin2xclicked() {
  if (coin2x_paid_) return;
  coin2x_paid_ = true;
  set_on(coin2xbtn, false);
  set_on(yougotonlevelsuccess, false);
  set_on(yougotcoin2x, true);
  keys::TotalScore.add(engine().prefs(), 100);
}

void RaceOffers::RateUs() {
  qm_.display.Play_ButtonClickSound();
  engine().app().open_url("market://details?id=" + engine().app().identifier());
  set_on(rateBox, false);
  engine().set_time_scale(1);
}

void RaceOffers::ResumeRateus() {
  qm_.display.Play_ButtonClickSound();
  set_on(rateBox, false);
  engine().set_time_scale(1);
}
