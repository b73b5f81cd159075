#include "scenes/race/tutorial_pages.h"

#include <string>

#include "race/tutorials.h"
#include "scenes/front_look.h"
#include "scenes/race/race_pictures.h"
#include "scenes/scene_kit.h"

namespace tutorial_pages {
namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;
namespace pics = race_pictures;

// One page of a panel. `icon` is a reference and `icon2` a pointer, so a row keeps no copy of a
// picture name: the strings they refer to must outlive the tables.
struct Lesson {
  const char* title;
  const char* text;
  const std::string& icon;  // picture in the key cap
  Color tint;
  // panel() reads the first character to decide whether to add the keyboard line, so this must not
  // be null.
  const char* key = "";  // the desktop key that does the same
  const std::string* icon2 = nullptr;  // a second key cap, when the step teaches two controls
  Color tint2 = look::kInk;
};

// Four pages cover the six `controll` entries: the first two teach a pair each (left and right,
// then accelerate and brake). A row too few does not compile, because `icon` would be left
// unbound, and neither does a row too many.
const Lesson kBike[kBikePages] = {
    {"STEER", "Hold the left and right buttons to lean the bike into a turn.", look::kBack, look::kCalm,
     "Arrow keys  or  A / D", &look::kNext, look::kCalm},
    {"THROTTLE AND BRAKE", "Hold the pedal to speed up, the brake to slow down before a tight bend.", pics::kThrottle,
     look::kGo, "W / S", &pics::kBrake, look::kDanger},
    {"COINS AND CLOSE CALLS", "Every coin and every close call pays 20 coins. Some levels need more than two.",
     look::kCoin, Color::white()},
    {"PAUSE", "Tap pause at any time to catch your breath.", pics::kPause, look::kInk, "Esc"},
};

const Lesson kHorse[kHorsePages] = {
    {"TURN LEFT", "Hold the left button, or swipe left, to steer your horse.", look::kBack, look::kCalm, "Left  or  A"},
    {"TURN RIGHT", "Hold the right button, or swipe right.", look::kNext, look::kCalm, "Right  or  D"},
    {"JUMP", "Tap jump to clear the hurdles in your way.", pics::kJump, look::kGo, "Space"},
    {"SPRINT", "Hold sprint to run faster. Its gauge fills while you hold it, and empties as you let go.", pics::kSprint,
     look::kGold, "Shift"},
    {"SMASH ROCKS", "When the hand button shows, tap it to smash the rock ahead.", pics::kHand, look::kPrimary},
    {"STAMINA", "The green gauge drains while you sprint and fills as you ride on. Grab the green flasks too!",
     pics::kStamina, look::kGo},
    {"PAUSE", "Tap pause at any time. Now ride!", pics::kPause, look::kInk, "Esc"},
};

// The middle of a 1280 x 720 canvas. The panel spans 220 to 1060 across and 150 to 570 up, but
// many positions in panel() are fixed numbers, so changing these two does not move the whole page
// along.
constexpr Vec2 kCentre{640, 360};
constexpr Vec2 kPanel{840, 420};

// The control as it looks on screen: a dark key cap with a coloured rim and its picture.
void key_cap(SceneBuilder& b, GameObject& page, Vec2 at, float size, const std::string& icon, Color tint) {
  // The picture is a child of the cap yet takes the same `at`: positions are canvas coordinates,
  // not offsets from the parent.
  pf::Image& cap = look::panel(b, page, "KeyCap", at, {size, size}, look::kWell, size * 0.2f);
  cap.shape.outline_color = Color{tint.r, tint.g, tint.b, 0.9f};
  cap.shape.outline_width = 4;
  kit::image(b, cap.object(), "Picture", at, {size * 0.62f, size * 0.62f}, tint, icon);
}

template <class Tutorial>
GameObject& panel(SceneBuilder& b, GameObject& canvas, Tutorial& tutorial, const char* name, const Lesson* lessons,
                  int pages, const std::string& mode) {
  pics::make(b.engine());
  // The panel's children are its pages and nothing else: the tutorial counts them.
  GameObject& root = look::panel(b, canvas, name, kCentre, kPanel, look::kPanel, 28).object();
  const float top = kCentre.y + kPanel.y / 2;
  for (int i = 0; i < pages; ++i) {
    const Lesson& l = lessons[i];
    GameObject& page = b.object("Page" + std::to_string(i + 1), &root);
    page.transform().set_position({kCentre.x, kCentre.y, 0});
    page.set_active(false);
    pf::Image& mark = look::panel(b, page, "Mode", {kCentre.x, top}, {88, 88}, look::kPrimary, 44);
    mark.shape.outline_color = Color{1, 1, 1, 0.22f};
    mark.shape.outline_width = 3;
    kit::image(b, mark.object(), "Icon", {kCentre.x, top}, {54, 54}, look::kInk, mode);
    look::title(b, page, "Title", l.title, {kCentre.x, top - 84}, look::kHeading, look::kInk);
    if (l.icon2) {
      key_cap(b, page, {350, 374}, 136, l.icon, l.tint);
      key_cap(b, page, {502, 374}, 136, *l.icon2, l.tint2);
    } else {
      key_cap(b, page, {426, 374}, 164, l.icon, l.tint);
    }
    pf::Text& text = look::body(b, page, "Text", l.text, {790, 398}, {380, 150}, look::kBody + 4, look::kInk);
    text.alignment = pf::TextAlign::left;
    if (*l.key) {
      pf::Text& keys = look::body(b, page, "Keys", std::string("Keyboard: ") + l.key, {790, 310}, {380, 36},
                                  look::kSmall, look::kInkDim);
      keys.alignment = pf::TextAlign::left;
    }
    look::label(b, page, "Step", std::to_string(i + 1) + " / " + std::to_string(pages), {kCentre.x, 222},
                look::kLabel, look::kInkDim);
    bool last = i + 1 == pages;
    look::button(b, page, "OkButton", last ? "RIDE!" : "NEXT", {846, 222}, {220, 68}, look::kGo,
                 last ? look::kPlay : look::kNext)
        .bind(tutorial, "tutorialOk");
    look::button(b, page, "SkipButton", "SKIP", {434, 222}, {180, 60}, look::kQuiet).bind(tutorial, "tutorialskip");
  }
  // The back action leaves the tutorial, as Skip does.
  root.add<pf::BackAction>().bind(tutorial, "tutorialskip");
  root.set_active(false);
  tutorial.tutorialPanel = &root;
  return root;
}

}  // namespace

GameObject& build_bike_panel(SceneBuilder& b, GameObject& canvas, Tutorials& tutorial) {
  return panel(b, canvas, tutorial, "BikeTutorialPanel", kBike, kBikePages, look::kBike);
}

GameObject& build_horse_panel(SceneBuilder& b, GameObject& canvas, TutorialHorse& tutorial) {
  return panel(b, canvas, tutorial, "HorseTutorialPanel", kHorse, kHorsePages, look::kHorse);
}

pf::Image& build_white_fade(SceneBuilder& b, GameObject& canvas) {
  // Covers 0 to 1280 by 0 to 720 in opaque white, so left on it would hide whatever is drawn
  // beneath it. The caller has to pass it on to the fade behaviour.
  pf::Image& white = kit::image(b, canvas, "WhiteScreen", {640, 360}, {1280, 720}, Color::white());
  white.object().set_active(false);
  return white;
}

}  // namespace tutorial_pages
