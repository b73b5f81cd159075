// The services' panels in the front end's look (scenes/front_look.h): the rating dialog with a
// row of gold stars, the store button in green and the mail button in blue.
#include "scenes/services_panels.h"

#include <string>

#include "platform/ui/ui.h"
#include "scenes/front_look.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

using namespace pf;

// The panel object is a bare root, and the card under it carries both the widgets and the rating
// behaviour. The pictures are prepared first because the widgets refer to them by name.
GameObject& build_rate_us_panel(SceneBuilder& b, GameObject& parent) {
  look::make_pictures(b.engine());
  add_star_texture(b.engine());
  GameObject& panel = b.object("rateuscanvas", &parent);
  GameObject& card = look::dialog(b, panel, "Card", {640, 400}, "ENJOYING THE RIDE?");
  look::body(b, card, "Ask", "Tap a star to rate us", {640, 440}, {520, 36});

  auto& rating = card.add<RateUsStarManager>();
  rating.mailto = "support@quarnel.com";
  rating.subject = "Brindlecourse feedback";
  rating.body = "Tell us what would make the game better:";
  for (int k = 0; k < 5; ++k) {
    // Centres the row on 640: k = 0 gives 448, k = 2 gives 640 and k = 4 gives 832. A step of 96
    // with stars 84 wide leaves a gap of 12.
    float x = 640 + (static_cast<float>(k) - 2) * 96;
    // Behind each star its dim outline, so an unlit star still shows where to tap.
    kit::image(b, card, "StarSlot" + std::to_string(k), {x, 360}, {84, 84}, look::kQuiet, "star");
    Button& star = kit::button(b, card, "Star" + std::to_string(k), "", {x, 360}, {84, 84}, look::kGold);
    star.object().get<Image>()->sprite = "star";
    // The bound argument k, from 0 to 4, is also the star's index in rating.stars, as the push
    // below runs once a pass. Keep the two in step when changing the loop.
    star.bind(rating, "OnClicked", k);
    rating.stars.push_back(&star.object());
  }
  // This button and the mail button below have the same centre and size, so they cover each other
  // when both are active. The rating behaviour gets both objects as well as their clicks.
  Button& rate = look::button(b, card, "RateUs", "RATE US", {640, 240}, {260, 72}, look::kGo, look::kStar);
  rate.bind(rating, "Rateus");
  rating.buttonRateUs = &rate.object();
  Button& write = look::button(b, card, "WriteUs", "WRITE TO US", {640, 240}, {260, 72}, look::kCalm);
  write.bind(rating, "SendEmail");
  rating.buttonWriteUs = &write.object();
  // Hiding the root takes the card and everything on it along, so showing the panel again needs
  // only this one object.
  panel.set_active(false);
  return panel;
}

// The behaviour sits on the button's own object and is the target of its click, so the two live
// and die together. The caller gets the behaviour, from which the button's object can still be
// reached.
sharetext& build_share_button(SceneBuilder& b, GameObject& parent, Vec2 pos) {
  Button& button = look::button(b, parent, "Share", "SHARE", pos, {180, 64}, look::kCalm);
  auto& share = button.object().add<sharetext>();
  button.bind(share, "shareText");
  return share;
}

// The app-open object is a child of the ad manager's, which keeps both in one tree. Only the
// manager is returned.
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
  // All three buttons are stacked at the same pos, and the list keeps them in the order they were
  // made. Each has its own CrossPromotionAd.
  for (int k = 0; k < 3; ++k) {
    // The behaviour swaps the plain image for the picture once it has arrived.
    Button& promo = kit::button(b, corner, "Promo" + std::to_string(k), "", pos, {200, 100}, look::kPanel);
    promo.object().add<CrossPromotionAd>().adType = 0;
    rotation.crosspromobtns.push_back(&promo.object());
  }
  // The first buttons reach 100 to the right of pos.x, and this one, 170 wide and centred 190
  // away, starts at 105, leaving a gap of 5. It is not added to crosspromobtns, so it takes no
  // part in the rotation.
  Button& sibling = look::button(b, corner, "MoreGames", "WRECKFIELD", {pos.x + 190, pos.y}, {170, 60}, look::kQuiet);
  sibling.object().add<CrossPromoLinks>().gamename = 0;
  return rotation;
}

}  // namespace scenes
