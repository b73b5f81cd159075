// The front end's one look: palette, type scale, and the panels, buttons, coin counters and
// icons every menu screen is built from. Screens take their widgets from here so the main
// menu, the garage and the level select read as one game.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "race/level_table.h"

namespace look {

// ---- palette ----
inline const pf::Color kInk = pf::Color::rgb(247, 244, 238);      // text on dark
inline const pf::Color kInkDim = pf::Color::rgb(178, 184, 204);    // secondary text
inline const pf::Color kNight = pf::Color::rgb(16, 19, 33);        // screen backdrop
inline const pf::Color kPanel = pf::Color::rgb(27, 32, 52, 0.94f);  // panels and cards
inline const pf::Color kPanelEdge = pf::Color::rgb(255, 255, 255, 0.10f);
inline const pf::Color kWell = pf::Color::rgb(12, 14, 26, 0.85f);   // tracks, wells, pills
inline const pf::Color kPrimary = pf::Color::rgb(255, 122, 47);    // the main action
inline const pf::Color kGo = pf::Color::rgb(46, 196, 120);         // play, confirm
inline const pf::Color kCalm = pf::Color::rgb(58, 110, 220);       // secondary actions
inline const pf::Color kQuiet = pf::Color::rgb(62, 68, 96);        // back, cancel, small tools
inline const pf::Color kDanger = pf::Color::rgb(224, 70, 82);
inline const pf::Color kGold = pf::Color::rgb(255, 197, 61);       // coins, prices, highlights
inline const pf::Color kDim = pf::Color::rgb(6, 8, 16, 0.72f);     // behind dialogs

// ---- type scale (em sizes in reference pixels) ----
inline constexpr float kTitle = 84;    // display face: screen titles
inline constexpr float kHeading = 48;  // display face: dialog and panel headings
inline constexpr float kButton = 36;   // display face: button labels, counters
inline constexpr float kLabel = 28;    // display face: small labels, prices
inline constexpr float kBody = 24;     // body face
inline constexpr float kSmall = 19;    // body face: hints

// ---- icons: white on clear, tinted by the image colour ----
inline const std::string kCoin = "look_coin";  // a gold coin (already coloured)
inline const std::string kLock = "look_lock";
inline const std::string kHome = "look_home";
inline const std::string kBack = "look_back";   // a chevron pointing left
inline const std::string kNext = "look_next";   // a chevron pointing right
inline const std::string kPlay = "look_play";
inline const std::string kMusicOn = "look_music_on";
inline const std::string kMusicOff = "look_music_off";
inline const std::string kReset = "look_reset";
inline const std::string kPower = "look_power";
inline const std::string kGift = "look_gift";
inline const std::string kVideo = "look_video";
inline const std::string kStar = "look_star";
inline const std::string kGrid = "look_grid";
inline const std::string kClock = "look_clock";
inline const std::string kCheck = "look_check";
inline const std::string kTrophy = "look_trophy";  // a cup on a stem: a place in a race
inline const std::string kHorse = "look_horse";  // a galloping horse, side on, facing right
inline const std::string kBike = "look_bike";    // a motorbike, side on, facing right
// Level cards: a small picture of each scenery, and the locked card.
inline const std::string kCardCity = "look_card_city";
inline const std::string kCardDesert = "look_card_desert";
inline const std::string kCardSnow = "look_card_snow";
inline const std::string kCardMeadow = "look_card_meadow";
inline const std::string kCardLocked = "look_card_locked";
// The card of an environment: what a level set there shows on its card.
const std::string& env_card(levels::Env env);
// Vertical gradient backdrops for the garage's two modes.
inline const std::string kBackdropBike = "look_backdrop_bike";
inline const std::string kBackdropHorse = "look_backdrop_horse";

// Makes every picture above in the engine's library, once.
void make_pictures(pf::Engine& engine);

// ---- widgets ----
pf::Image& panel(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                 pf::Color color = kPanel, float radius = 22);
// A full-screen dim layer, and on it a dialog panel with a heading; returns the panel.
pf::GameObject& dialog(pf::SceneBuilder& b, pf::GameObject& canvas, std::string name, pf::Vec2 size,
                       const std::string& heading);
pf::Text& title(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size = kTitle, pf::Color color = kInk);
pf::Text& label(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size = kLabel, pf::Color color = kInk, pf::TextAlign align = pf::TextAlign::center);
pf::Text& body(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
               pf::Vec2 box, float size = kBody, pf::Color color = kInkDim);
// A rounded button with a display-face label and, when given, an icon left of the label (or
// alone, centred, for a round tool button with no label).
pf::Button& button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
                   pf::Vec2 size, pf::Color color = kPrimary, const std::string& icon = {});
pf::Button& icon_button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, const std::string& icon,
                        pf::Vec2 pos, float size = 76, pf::Color color = kQuiet);
// A pill with a coin and a number; returns the number's text (it starts at "0").
pf::Text& coin_counter(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos);
// A coin and a price side by side, centred on pos; returns the price's text.
pf::Text& price(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size = kLabel);
// A labelled stat bar: a dark rounded track with a rounded fill on it; returns the fill.
pf::Image& stat_bar(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
                    float width, pf::Color fill);

// A row of figures on a dark tray: each an icon beside its value, the caption under the value,
// thin rules between them. Returns the tray; the values' texts go to `values`, in order.
struct Figure {
  std::string name;  // of the value's text
  std::string icon;
  pf::Color tint;    // of the icon
  std::string caption;
};
pf::GameObject& figure_row(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                           const std::vector<Figure>& figures, std::vector<pf::Text*>& values);
// A small rounded tag with a display-face word on it ("NEW BEST!").
pf::Image& tag(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
               pf::Vec2 size, pf::Color color, pf::Color ink = kNight);

// ---- the level card's marks ----
// The best time's tag along a card's lower edge, a clock and the time on a dark pill; returns
// the time's text.
pf::Text& best_time_tag(pf::SceneBuilder& b, pf::GameObject& card, pf::Vec2 pos);
// The completed mark: a green disc with a white tick and a light rim.
pf::GameObject& done_mark(pf::SceneBuilder& b, pf::GameObject& card, pf::Vec2 pos, float size = 36);

}  // namespace look
