// Scene content of the panels the outside services bring: the star-rating panel the main menu
// opens, the share button, and the objects that live for the whole run (the ad managers). The
// menu's and the first scene's builders call these.
#pragma once

#include "platform/core/engine.h"
#include "services/ads_manager.h"
#include "services/cross_promo.h"
#include "services/links.h"

namespace scenes {

// The rating panel ("rateuscanvas"), hidden, under `parent`: five stars, the store and mail
// buttons. The caller binds its own close button to the menu; returns the panel's object.
pf::GameObject& build_rate_us_panel(pf::SceneBuilder& b, pf::GameObject& parent);

// A share button under `parent` at `pos`.
sharetext& build_share_button(pf::SceneBuilder& b, pf::GameObject& parent, pf::Vec2 pos);

// The ad manager and the app-open manager, for the first scene; both stay for the run.
AdsSDKManager& build_ad_managers(pf::SceneBuilder& b);

// The promotion list's downloader, for the first scene; it stays for the run.
CrossPromo& build_cross_promo(pf::SceneBuilder& b);

// A corner of promotion buttons under `parent`, centred at `pos`: three banner-picture
// buttons taking turns every 3 s, and beside them a fixed link to the maker's sibling game.
crosspromomanager& build_promo_corner(pf::SceneBuilder& b, pf::GameObject& parent, pf::Vec2 pos);

}  // namespace scenes
