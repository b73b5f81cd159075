#include "scenes/race/tutorial_pages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/render.h"
#include "race/tutorials.h"
#include "scenes/scene_kit.h"

namespace tutorial_pages {
namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;

// The race display's look: deep navy glass, warm amber accents, white ink.
const Color kGlass = Color::rgb(18, 22, 40, 0.9f);
const Color kFace = Color::rgb(34, 42, 72);
const Color kAmber = Color::rgb(250, 190, 30);
const Color kInk = Color::rgb(250, 250, 250);
const Color kSoftInk = Color::rgb(190, 198, 220);
const Color kGo = Color::rgb(46, 170, 92);
const Color kCalm = Color::rgb(44, 116, 204);
const Color kStop = Color::rgb(206, 64, 52);
const Color kGold = Color::rgb(255, 206, 60);

// ---- pictures: white on clear, tinted by the image ----

using Shape = std::function<float(float x, float y)>;  // signed distance in pixels, < 0 inside

// Pictures go to the library of the engine the scene is built in.
void picture(pf::TextureLibrary& lib, const std::string& name, const Shape& sd, int w = 96, int h = 96) {
  if (lib.find(name)) return;
  auto t = std::make_shared<pf::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The first row is the top: flip so shapes are drawn with y up.
      float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(h) - (static_cast<float>(y) + 0.5f));
      t->rgba[static_cast<size_t>((y * w + x) * 4 + 3)] = static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
    }
  lib.add(name, t);
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float box(float x, float y, float cx, float cy, float hw, float hh, float r = 0) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float line(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}
// A filled triangle by its three corners (anticlockwise).
float triangle(float x, float y, Vec2 a, Vec2 b, Vec2 c) {
  auto edge = [&](Vec2 p, Vec2 q) {
    float ex = q.x - p.x, ey = q.y - p.y, len = std::hypot(ex, ey);
    return ((x - p.x) * ey - (y - p.y) * ex) / len;
  };
  return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// A rounded rectangle drawn at half the size it is shown, so its corners keep their shape.
std::string rounded(pf::TextureLibrary& lib, int w, int h, int radius) {
  std::string name = "tut_round_" + std::to_string(w) + "x" + std::to_string(h);
  int tw = w / 2, th = h / 2;
  float r = static_cast<float>(radius) / 2;
  picture(lib, name, [=](float x, float y) { return box(x, y, tw / 2.0f, th / 2.0f, tw / 2.0f - 0.5f, th / 2.0f - 0.5f, r); }, tw, th);
  return name;
}

void draw_pictures(pf::TextureLibrary& lib) {
  picture(lib, "tut_rounded", [](float x, float y) { return box(x, y, 48, 48, 47, 47, 18); });
  picture(lib, "tut_arrow", [](float x, float y) {  // points right
    return std::min(triangle(x, y, {44, 20}, {84, 48}, {44, 76}), box(x, y, 30, 48, 18, 10));
  });
  picture(lib, "tut_pedal", [](float x, float y) {  // points up: the throttle
    return std::min(triangle(x, y, {20, 44}, {76, 44}, {48, 84}), box(x, y, 48, 26, 12, 20, 3));
  });
  picture(lib, "tut_brake", [](float x, float y) {
    float ring = std::fabs(circle(x, y, 48, 48, 34)) - 7;
    return std::min(ring, box(x, y, 48, 48, 20, 7, 3));
  });
  picture(lib, "tut_coin", [](float x, float y) {
    float outer = circle(x, y, 48, 48, 40);
    float groove = std::fabs(circle(x, y, 48, 48, 29)) - 2.5f;
    return std::max(outer, -groove);
  });
  picture(lib, "tut_pause", [](float x, float y) { return std::min(box(x, y, 34, 48, 9, 30, 3), box(x, y, 62, 48, 9, 30, 3)); });
  picture(lib, "tut_jump", [](float x, float y) {  // an arc over a bar
    float arc = std::fabs(circle(x, y, 48, 30, 30)) - 5;
    arc = std::max(arc, 30 - y);
    return std::min({arc, box(x, y, 48, 24, 6, 18, 2), triangle(x, y, {70, 42}, {86, 32}, {84, 52})});
  });
  picture(lib, "tut_sprint", [](float x, float y) {  // a double chevron
    auto chevron = [&](float ox) { return std::min(line(x, y, ox, 20, ox + 24, 48, 7), line(x, y, ox + 24, 48, ox, 76, 7)); };
    return std::min(chevron(22), chevron(48));
  });
  picture(lib, "tut_hand", [](float x, float y) {  // a fist with a burst
    float fist = box(x, y, 48, 44, 20, 18, 8);
    float thumb = box(x, y, 30, 38, 8, 12, 5);
    float burst = 1e9f;
    for (int i = 0; i < 6; ++i) {
      float a = static_cast<float>(i) * 3.14159f / 5.0f;
      burst = std::min(burst, line(x, y, 48 + 28 * std::cos(a), 64 + 22 * std::sin(a), 48 + 40 * std::cos(a),
                                   64 + 30 * std::sin(a), 3));
    }
    return std::min({fist, thumb, burst});
  });
  picture(lib, "tut_gauge", [](float x, float y) {
    float frame = std::fabs(box(x, y, 48, 48, 38, 14, 7)) - 3;
    return std::min(frame, box(x, y, 36, 48, 22, 8, 4));
  });
}

// ---- pages ----

struct Lesson {
  const char* title;
  const char* text;
  const char* icon;   // picture in the key cap
  Color tint;
  bool mirror = false;   // the picture faces the other way
  const char* key = "";  // the desktop key that does the same
  const char* icon2 = nullptr;  // a second key cap, when the step teaches two controls
  Color tint2 = kInk;
};

const Lesson kBike[kBikePages] = {
    {"Steer", "Hold the left and right buttons to lean the bike into a turn.", "tut_arrow", kCalm, true,
     "Arrow keys  or  A / D", "tut_arrow", kCalm},
    {"Throttle and brake", "Hold the pedal to speed up, the brake to slow down before a tight bend.", "tut_pedal",
     kGo, false, "W / S", "tut_brake", kStop},
    {"Coins and close calls", "Every coin and every close call pays 20 coins. Some levels need more than two.",
     "tut_coin", kGold},
    {"Pause", "Tap pause at any time to catch your breath.", "tut_pause", kInk, false, "Esc"},
};

const Lesson kHorse[kHorsePages] = {
    {"Turn left", "Tap the left button, or swipe left, to steer your horse.", "tut_arrow", kCalm, true, "Left"},
    {"Turn right", "Tap the right button, or swipe right.", "tut_arrow", kCalm, false, "Right"},
    {"Jump", "Tap jump, or swipe up, to clear the hurdles in your way.", "tut_jump", kGo, false, "Space"},
    {"Sprint", "Hold sprint for a burst of speed while the gauge lasts.", "tut_sprint", kAmber, false, "Shift"},
    {"Smash rocks", "When the hand button shows, tap it to smash the rock ahead.", "tut_hand", kStop},
    {"Stamina", "Grab the green flasks to fill your horse's stamina.", "tut_gauge", kGo},
    {"Pause", "Tap pause at any time. Now ride!", "tut_pause", kInk, false, "Esc"},
};

constexpr Vec2 kCentre{640, 380};
constexpr Vec2 kPanel{820, 470};

template <class Tutorial>
GameObject& panel(SceneBuilder& b, GameObject& canvas, Tutorial& tutorial, const char* name, const Lesson* lessons,
                  int pages) {
  pf::TextureLibrary& lib = b.engine().textures();
  draw_pictures(lib);
  pf::Image& back = kit::image(b, canvas, name, kCentre, kPanel, kGlass, rounded(lib, 820, 470, 36));
  GameObject& root = back.object();
  const std::string button_face = rounded(lib, 200, 64, 24), skip_face = rounded(lib, 160, 56, 22);
  // The control as it looks on screen: a key cap with its picture.
  auto key_cap = [&](GameObject& page, Vec2 at, float size, const char* icon, Color tint, bool mirror) {
    kit::image(b, page, "KeyCapEdge", at, {size + 12, size + 12}, kAmber, "tut_rounded");
    kit::image(b, page, "KeyCap", at, {size, size}, kFace, "tut_rounded");
    pf::Image& pic = kit::image(b, page, "Picture", at, {size * 0.66f, size * 0.66f}, tint, icon);
    pic.object().transform().set_local_scale({mirror ? -1.0f : 1.0f, 1, 1});
  };
  for (int i = 0; i < pages; ++i) {
    const Lesson& l = lessons[i];
    GameObject& page = b.object("Page" + std::to_string(i + 1), &root);
    page.transform().set_position({kCentre.x, kCentre.y, 0});
    page.set_active(false);
    kit::text(b, page, "Title", l.title, {kCentre.x, 572}, 40, kAmber);
    if (l.icon2) {
      key_cap(page, {335, 405}, 130, l.icon, l.tint, l.mirror);
      key_cap(page, {485, 405}, 130, l.icon2, l.tint2, false);
    } else {
      key_cap(page, {410, 405}, 178, l.icon, l.tint, l.mirror);
    }
    pf::Text& text = kit::text(b, page, "Text", l.text, {760, 430}, 28, kInk, pf::TextAlign::left);
    text.size = {380, 150};
    text.object().transform().set_position({770, 430, 0});
    if (*l.key) {
      pf::Text& keys = kit::text(b, page, "Keys", std::string("Keyboard: ") + l.key, {770, 340}, 22, kSoftInk,
                                 pf::TextAlign::left);
      keys.size = {380, 40};
    }
    kit::text(b, page, "Step", std::to_string(i + 1) + " / " + std::to_string(pages), {kCentre.x, 222}, 22, kSoftInk);
    pf::Button& ok = kit::button(b, page, "OkButton", i + 1 < pages ? "Next" : "Ride!", {820, 222}, {200, 64}, kGo);
    ok.object().get<pf::Image>()->sprite = button_face;
    ok.bind(tutorial, "tutorialOk");
    pf::Button& skip = kit::button(b, page, "SkipButton", "Skip", {460, 222}, {160, 56}, Color::rgb(70, 78, 104));
    skip.object().get<pf::Image>()->sprite = skip_face;
    skip.bind(tutorial, "tutorialskip");
  }
  root.set_active(false);
  tutorial.tutorialPanel = &root;
  return root;
}

}  // namespace

GameObject& build_bike_panel(SceneBuilder& b, GameObject& canvas, Tutorials& tutorial) {
  return panel(b, canvas, tutorial, "BikeTutorialPanel", kBike, kBikePages);
}

GameObject& build_horse_panel(SceneBuilder& b, GameObject& canvas, TutorialHorse& tutorial) {
  return panel(b, canvas, tutorial, "HorseTutorialPanel", kHorse, kHorsePages);
}

pf::Image& build_white_fade(SceneBuilder& b, GameObject& canvas) {
  pf::Image& white = kit::image(b, canvas, "WhiteScreen", {640, 360}, {1280, 720}, Color::white());
  white.object().set_active(false);
  return white;
}

}  // namespace tutorial_pages
