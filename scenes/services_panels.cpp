// The rating panel: a dark card with a row of gold stars, the store button in green and the
// mail button in blue, in the menu's palette.
#include "scenes/services_panels.h"

#include <string>

#include "platform/ui/ui.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

namespace {

using namespace pf;

const Color kInk = Color::rgb(250, 250, 250);
const Color kDim = Color::rgb(10, 12, 20, 0.75f);
const Color kCard = Color::rgb(34, 38, 56);
const Color kGold = Color::rgb(250, 200, 40);
const Color kGreen = Color::rgb(60, 170, 90);

}  // namespace

GameObject& build_rate_us_panel(SceneBuilder& b, GameObject& parent) {
  add_star_texture(b.engine());
  GameObject& panel = b.object("rateuscanvas", &parent);
  kit::panel(b, panel, "Dim", {640, 360}, {1280, 720}, kDim);
  GameObject& card = kit::panel(b, panel, "Card", {640, 360}, {620, 360}, kCard);
  kit::text(b, card, "Title", "ENJOYING THE RIDE?", {640, 490}, 38, kGold);
  kit::text(b, card, "Ask", "Tap a star to rate us", {640, 445}, 26, kInk);

  auto& rating = card.add<RateUsStarManager>();
  rating.mailto = "support@quarnel.com";
  rating.subject = "Brindlecourse feedback";
  rating.body = "Tell us what would make the game better:";
  for (int k = 0; k < 5; ++k) {
    float x = 640 + (static_cast<float>(k) - 2) * 90;
    // Behind each star its dim outline, so an unlit star still shows where to tap.
    kit::image(b, card, "StarSlot" + std::to_string(k), {x, 370}, {80, 80}, Color::rgb(70, 76, 100), "star");
    Button& star = kit::button(b, card, "Star" + std::to_string(k), "", {x, 370}, {80, 80}, kGold);
    star.object().get<Image>()->sprite = "star";
    star.bind(rating, "OnClicked", k);
    rating.stars.push_back(&star.object());
  }
  Button& rate = kit::button(b, card, "RateUs", "RATE US", {640, 250}, {220, 60}, kGreen);
  rate.bind(rating, "Rateus");
  rating.buttonRateUs = &rate.object();
  Button& write = kit::button(b, card, "WriteUs", "WRITE TO US", {640, 250}, {220, 60});
  write.bind(rating, "SendEmail");
  rating.buttonWriteUs = &write.object();
  panel.set_active(false);
  return panel;
}

sharetext& build_share_button(SceneBuilder& b, GameObject& parent, Vec2 pos) {
  Button& button = kit::button(b, parent, "Share", "SHARE", pos, {160, 56}, Color::rgb(40, 120, 200));
  auto& share = button.object().add<sharetext>();
  button.bind(share, "shareText");
  return share;
}

AdsSDKManager& build_ad_managers(SceneBuilder& b) {
  GameObject& ads = b.object("AdsManager");
  auto& manager = ads.add<AdsSDKManager>();
  manager.AdsSdkKey = "brindlecourse-sdk-key";
  manager.InterstitialAdUnitId = "inter-main";
  manager.RewardedAdUnitId = "rewarded-main";
  manager.BannerAdUnitId = "banner-top";
  manager.MRecAdUnitId = "mrec-menu";
  GameObject& app_open = b.object("AppOpenManager", &ads);
  app_open.add<AppOpenManager>();
  return manager;
}

CrossPromo& build_cross_promo(SceneBuilder& b) {
  GameObject& o = b.object("CrossPromo");
  auto& promo = o.add<CrossPromo>();
  promo.url = "https://www.quarnel.com/crosspromo/games.json";
  return promo;
}

crosspromomanager& build_promo_corner(SceneBuilder& b, GameObject& parent, Vec2 pos) {
  GameObject& corner = b.object("PromoCorner", &parent);
  auto& rotation = corner.add<crosspromomanager>();
  for (int k = 0; k < 3; ++k) {
    // The behaviour swaps the plain image for the picture once it has arrived.
    Button& promo = kit::button(b, corner, "Promo" + std::to_string(k), "", pos, {200, 100}, Color::rgb(34, 38, 56));
    promo.object().add<CrossPromotionAd>().adType = 0;
    rotation.crosspromobtns.push_back(&promo.object());
  }
  Button& sibling = kit::button(b, corner, "MoreGames", "MORE GAMES", {pos.x + 170, pos.y}, {120, 56}, kGreen);
  sibling.object().add<CrossPromoLinks>().gamename = 0;
  return rotation;
}

}  // namespace scenes
