#include "scenes/race/race_hud.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/animation.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "race/quest_manager.h"
#include "rewards/video_coins.h"
#include "riders/motion_scripts.h"
#include "scenes/scene_kit.h"

namespace race_hud {

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;

// One look for the whole race display: deep navy glass, warm amber accents, white ink.
const Color kGlass = Color::rgb(18, 22, 40, 0.82f);
const Color kGlassDeep = Color::rgb(12, 14, 28, 0.92f);
const Color kEdge = Color::rgb(250, 190, 30);
const Color kInk = Color::rgb(250, 250, 250);
const Color kSoftInk = Color::rgb(190, 198, 220);
const Color kGold = Color::rgb(255, 206, 60);
const Color kGo = Color::rgb(46, 170, 92);
const Color kCalm = Color::rgb(44, 116, 204);
const Color kStop = Color::rgb(206, 64, 52);
const Color kDim = Color::rgb(6, 8, 16, 0.6f);

// ---- pictures drawn in code: white on clear (tinted by the image colour) unless noted ----

using Shade = std::function<float(float x, float y)>;  // signed distance in pixels, < 0 inside

std::shared_ptr<pf::Texture> paint(int w, int h, const Shade& sd) {
  auto t = std::make_shared<pf::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = sd(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      t->rgba[static_cast<size_t>((y * w + x) * 4 + 3)] = static_cast<uint8_t>(a * 255);
    }
  return t;
}

float sd_circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sd_box(float x, float y, float cx, float cy, float hw, float hh, float r = 0) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// A segment of thickness 2r.
float sd_line(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - r;
}

float sd_ring(float x, float y, float cx, float cy, float r, float thick) {
  return std::fabs(std::hypot(x - cx, y - cy) - r) - thick;
}

// Pictures go to the library of the engine the scene is built in.
void add(pf::TextureLibrary& lib, const std::string& name, const std::function<std::shared_ptr<pf::Texture>()>& make) {
  if (!lib.find(name)) lib.add(name, make());
}

// A rounded panel of this pixel size, so its corners keep their shape.
std::string rounded(pf::TextureLibrary& lib, int w, int h, int radius) {
  std::string name = "race_round_" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(radius);
  add(lib, name, [=] {
    int tw = std::max(8, w / 2), th = std::max(8, h / 2);
    float r = static_cast<float>(radius) / 2;
    return paint(tw, th, [=](float x, float y) {
      return sd_box(x, y, tw / 2.0f, th / 2.0f, tw / 2.0f - 0.5f, th / 2.0f - 0.5f, r);
    });
  });
  return name;
}

void add_pictures(pf::TextureLibrary& lib) {
  add(lib, "race_disc", [] { return paint(64, 64, [](float x, float y) { return sd_circle(x, y, 32, 32, 31); }); });
  add(lib, "race_coin", [] {
    return paint(64, 64, [](float x, float y) {
      float outer = sd_circle(x, y, 32, 32, 30);
      float groove = sd_ring(x, y, 32, 32, 22, 1.6f);
      return std::max(outer, -groove);
    });
  });
  add(lib, "race_clock", [] {
    return paint(64, 64, [](float x, float y) {
      float ring = sd_ring(x, y, 32, 34, 24, 4);
      float hand1 = sd_line(x, y, 32, 34, 32, 18, 3);
      float hand2 = sd_line(x, y, 32, 34, 44, 34, 3);
      float knob = sd_box(x, y, 32, 6, 6, 3, 1);
      return std::min({ring, hand1, hand2, knob});
    });
  });
  add(lib, "race_pause", [] {
    return paint(64, 64, [](float x, float y) {
      return std::min(sd_box(x, y, 23, 32, 6, 18, 2), sd_box(x, y, 41, 32, 6, 18, 2));
    });
  });
  add(lib, "race_info", [] {
    return paint(64, 64, [](float x, float y) {
      return std::min(sd_circle(x, y, 32, 15, 5), sd_box(x, y, 32, 40, 4.5f, 14, 2));
    });
  });
  add(lib, "race_gear", [] {
    return paint(64, 64, [](float x, float y) {
      float dx = x - 32, dy = y - 32, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
      float teeth = 22 + 4 * (std::cos(8 * a) > 0.2f ? 1.0f : 0.0f);
      return std::max(r - teeth, -(r - 9));
    });
  });
  add(lib, "race_star", [] {
    return paint(64, 64, [](float x, float y) {
      float dx = x - 32, dy = 34 - y, r = std::hypot(dx, dy), a = std::atan2(dx, dy);
      float k = std::fmod(a + 6.2831853f, 1.2566371f) - 0.6283185f;  // five points
      float edge = 28 * (0.48f + 0.52f * std::pow(std::fabs(std::cos(k * 2.5f)), 6.0f));
      return (r - edge) * 0.8f;
    });
  });
  add(lib, "race_flag", [] {
    // A chequered flag on a pole, in black and white (not tinted).
    auto t = paint(64, 64, [](float x, float y) {
      return std::min(sd_box(x, y, 38, 22, 20, 14), sd_line(x, y, 14, 6, 14, 60, 2.5f));
    });
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        size_t i = static_cast<size_t>((y * 64 + x) * 4);
        bool cloth = x >= 18 && x < 58 && y >= 8 && y < 36;
        bool dark = cloth && (((x - 18) / 8 + (y - 8) / 7) % 2 == 0);
        uint8_t c = dark ? 30 : 250;
        t->rgba[i] = t->rgba[i + 1] = t->rgba[i + 2] = c;
      }
    return t;
  });
  add(lib, "race_bike", [] {
    return paint(96, 64, [](float x, float y) {
      float rear = sd_ring(x, y, 20, 44, 13, 3.2f), front = sd_ring(x, y, 76, 44, 13, 3.2f);
      float frame = std::min({sd_line(x, y, 20, 44, 44, 30, 3), sd_line(x, y, 44, 30, 68, 28, 3.5f),
                              sd_line(x, y, 68, 22, 76, 44, 3), sd_line(x, y, 30, 26, 50, 26, 4)});
      float rider = std::min({sd_circle(x, y, 56, 8, 6.5f), sd_line(x, y, 44, 22, 54, 14, 5),
                              sd_line(x, y, 54, 16, 66, 22, 2.5f)});
      return std::min({rear, front, frame, rider});
    });
  });
  add(lib, "race_horse", [] {
    return paint(96, 64, [](float x, float y) {
      float body = sd_box(x, y, 44, 30, 22, 9, 9);
      float neck = sd_line(x, y, 62, 26, 74, 10, 6);
      float head = sd_line(x, y, 72, 9, 86, 16, 4.5f);
      float ear = sd_line(x, y, 72, 8, 71, 2, 2);
      float legs = std::min({sd_line(x, y, 28, 34, 24, 58, 2.6f), sd_line(x, y, 34, 34, 38, 58, 2.6f),
                             sd_line(x, y, 56, 34, 60, 58, 2.6f), sd_line(x, y, 62, 34, 70, 56, 2.6f)});
      float tail = sd_line(x, y, 22, 26, 10, 40, 3);
      return std::min({body, neck, head, ear, legs, tail});
    });
  });
  add(lib, "race_arrow_left", [] {
    return paint(64, 64, [](float x, float y) {
      return std::min(sd_line(x, y, 20, 32, 40, 14, 5), sd_line(x, y, 20, 32, 40, 50, 5));
    });
  });
  add(lib, "race_arrow_right", [] {
    return paint(64, 64, [](float x, float y) {
      return std::min(sd_line(x, y, 44, 32, 24, 14, 5), sd_line(x, y, 44, 32, 24, 50, 5));
    });
  });
  add(lib, "race_hand", [] {
    // A fist: four knuckles over a palm, the thumb a groove across it.
    return paint(64, 64, [](float x, float y) {
      float palm = sd_box(x, y, 32, 38, 15, 13, 6);
      float knuckles = 1e9f;
      for (int k = 0; k < 4; ++k) knuckles = std::min(knuckles, sd_circle(x, y, 21 + 7.5f * k, 22, 5.5f));
      float groove = sd_line(x, y, 20, 40, 36, 34, 1.2f);
      return std::max(std::min(palm, knuckles), -groove);
    });
  });
  add(lib, "race_swipe", [] {
    return paint(64, 64, [](float x, float y) {
      return std::min({sd_line(x, y, 12, 32, 52, 32, 3.5f), sd_line(x, y, 52, 32, 42, 22, 3.5f),
                       sd_line(x, y, 52, 32, 42, 42, 3.5f), sd_line(x, y, 12, 32, 22, 22, 3.5f),
                       sd_line(x, y, 12, 32, 22, 42, 3.5f)});
    });
  });
}

// ---- building blocks in the race's style ----

// A glass panel with an amber rim; the rim is the panel's first child, drawn beneath it.
GameObject& glass(SceneBuilder& b, GameObject& parent, std::string name, Vec2 pos, Vec2 size, Color fill = kGlass,
                  int radius = 22) {
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  GameObject& holder = b.object(name, &parent);
  holder.transform().set_position({pos.x, pos.y, 0});
  kit::image(b, holder, "Rim", pos, {size.x + 6, size.y + 6}, Color{kEdge.r, kEdge.g, kEdge.b, 0.85f},
             rounded(b.engine().textures(), w + 6, h + 6, radius + 3));
  kit::image(b, holder, "Face", pos, size, fill, rounded(b.engine().textures(), w, h, radius));
  return holder;
}

// A rounded button in one of the race's colours; its label is its only text.
pf::Button& push(SceneBuilder& b, GameObject& parent, std::string name, std::string label, Vec2 pos, Vec2 size,
                 Color color) {
  pf::Button& btn = kit::button(b, parent, std::move(name), "", pos, size, color);
  auto* face = btn.object().get<pf::Image>();
  face->sprite = rounded(b.engine().textures(), static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.y / 2.6f));
  if (!label.empty()) {
    pf::Text& t = kit::text(b, btn.object(), "Label", std::move(label), pos, size.y * 0.42f, kInk);
    t.size = size;
  }
  return btn;
}

// A round icon button.
pf::Button& icon_button(SceneBuilder& b, GameObject& parent, std::string name, const std::string& icon, Vec2 pos,
                        float size, Color color) {
  pf::Button& btn = kit::button(b, parent, std::move(name), "", pos, {size, size}, color);
  btn.object().get<pf::Image>()->sprite = "race_disc";
  kit::image(b, btn.object(), "Icon", pos, {size * 0.55f, size * 0.55f}, kInk, icon);
  return btn;
}

pf::Text& label(SceneBuilder& b, GameObject& parent, std::string name, std::string value, Vec2 pos, float size,
                Color color = kInk, pf::TextAlign align = pf::TextAlign::center) {
  return kit::text(b, parent, std::move(name), std::move(value), pos, size, color, align);
}

// A dimmed full-screen layer with a dialog in the middle; returns the layer (the panel the
// level manager switches) and the dialog face through `dialog`.
GameObject& dialog_layer(SceneBuilder& b, GameObject& parent, std::string name, Vec2 size, GameObject*& dialog) {
  GameObject& layer = kit::panel(b, parent, std::move(name), {640, 360}, {1280, 720}, kDim);
  dialog = &glass(b, layer, "Dialog", {640, 360}, size, kGlassDeep, 28);
  return layer;
}

// A heading ribbon across the top of a dialog.
void ribbon(SceneBuilder& b, GameObject& dialog, const std::string& text, float y, Color color, float width = 420) {
  kit::image(b, dialog, "Ribbon", {640, y}, {width, 64}, color, rounded(b.engine().textures(), static_cast<int>(width), 64, 24));
  label(b, dialog, "Heading", text, {640, y}, 36, kInk);
}

// ---- the parts ----

void build_top_bar(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // Coin balance, top left.
  GameObject& bank = glass(b, hud, "BalancePanel", {130, 672}, {210, 56});
  kit::image(b, bank, "CoinIcon", {58, 672}, {40, 40}, kGold, "race_coin");
  qm.ScoreText = &label(b, bank, "ScoreText", "0", {150, 672}, 30, kGold);

  // The clock, top middle.
  GameObject& timer = glass(b, hud, "TimerPanel", {640, 668}, {230, 70});
  kit::image(b, timer, "ClockIcon", {560, 668}, {42, 42}, kEdge, "race_clock");
  qm.TimerText = &label(b, timer, "TimerText", "00:00", {660, 668}, 44, kInk);
  qm.TimerPanel = &timer;
  timer.set_active(false);

  // Pause and the level info button, top right.
  GameObject& pause = b.object("PauseGroup", &hud);
  icon_button(b, pause, "PauseButton", "race_pause", {1222, 662}, 78, kCalm).bind(qm, "PauseMenu");
  icon_button(b, pause, "LevelInfoButton", "race_info", {1132, 662}, 62, Color::rgb(70, 80, 120))
      .bind(qm, "OpenInfoPanel");
  qm.Pause = &pause;
  pause.add<pf::BackAction>().bind(qm, "PauseMenu");
  pause.set_active(false);
}

void build_distance_bars(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // The slider is the row the controls switch; its label and end marks ride on it.
  auto bar = [&](const std::string& name, const std::string& who, const std::string& icon, float y, Color fill) {
    pf::Slider& s = kit::slider(b, hud, name, {660, y}, {420, 16});
    s.background = Color::rgb(28, 32, 54, 0.85f);
    s.fill = fill;
    s.interactable = false;
    label(b, s.object(), "Who", who, {290, y}, 20, kInk, pf::TextAlign::right);
    kit::image(b, s.object(), "Icon", {420, y}, {38, 26}, fill, icon);
    kit::image(b, s.object(), "Finish", {890, y + 6}, {34, 34}, Color::white(), "race_flag");
    s.object().set_active(false);
    return &s;
  };
  qm.playermap = bar("playermap", "YOU", "race_bike", 602, kEdge);
  qm.enemymap = bar("enemymap", "RIVAL", "race_bike", 570, kStop);
}

void build_counters(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // Coins and close calls share the slot under the balance: a level counts one or the other.
  GameObject& coins = glass(b, hud, "CoinBox", {118, 584}, {186, 80});
  kit::image(b, coins, "CoinIcon", {58, 594}, {44, 44}, kGold, "race_coin");
  qm.Coins = &label(b, coins, "Coins", "0", {140, 594}, 36, kInk);
  label(b, coins, "Caption", "THIS RACE", {118, 558}, 14, kSoftInk);
  GameObject& need = glass(b, coins, "CoinNumText", {118, 516}, {186, 34}, kGlassDeep, 14);
  label(b, need, "Need", "GET 3 OR MORE", {118, 516}, 18, kEdge);
  need.set_active(false);
  qm.CoinBox = &coins;
  qm.CoinNumText = &need;
  coins.set_active(false);

  GameObject& calls = glass(b, hud, "ClosecallBox", {118, 584}, {186, 80});
  qm.BImage = &kit::image(b, calls, "BImage", {62, 594}, {60, 40}, kInk, "race_bike").object();
  qm.HImage = &kit::image(b, calls, "HImage", {62, 594}, {60, 40}, kInk, "race_horse").object();
  qm.BImage->set_active(false);
  qm.HImage->set_active(false);
  qm.ColsecallText = &label(b, calls, "ColsecallText", "0", {150, 594}, 36, kInk);
  label(b, calls, "Caption", "CLOSE CALLS", {118, 558}, 14, kSoftInk);
  qm.ClosecallBox = &calls;
  calls.set_active(false);
}

// The target list: a level has one goal, whose row the target list moves to the top slot
// (87.36 below its 190.13 starting height in the list's space), so the list itself draws
// nothing and the goal's row carries its own glass.
void build_target_list(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  constexpr float kListY = 268;
  constexpr float kRowY = kListY + 190.13f - QuestManager::kTargetRowStep;
  GameObject& list = b.object("CountObjectsPanel", &hud);
  list.transform().set_position({118, kListY, 0});
  struct Icon {
    const char* name;
    const char* sprite;
    const char* caption;
    Color color;
  };
  const Icon icons[3] = {{"Success", "race_flag", "FINISH FIRST", Color::white()},
                         {"Coins", "race_coin", "COINS NEEDED", kGold},
                         {"Closecall", "race_bike", "CLOSE CALLS NEEDED", kInk}};
  for (size_t i = 0; i < 3; ++i) {
    GameObject& row = b.object(icons[i].name, &list);
    // Built at the row's place, then set back to the list's height for the target list.
    row.transform().set_position({118, kRowY, 0});
    glass(b, row, "Face", {118, kRowY}, {186, 60}, kGlass, 18);
    kit::text(b, row, "Amount", "", {160, kRowY}, 32, kInk);  // the row's first text: the amount
    kit::image(b, row, "Icon", {70, kRowY}, {44, 38}, icons[i].color, icons[i].sprite);
    label(b, row, "Caption", icons[i].caption, {118, kRowY - 44}, 15, kSoftInk);
    row.transform().set_local_position({0, 0, 0});
    row.set_active(false);
    qm.animals[i] = &row;
  }
  qm.CountObjectsPanel = &list;
  qm.panel = &list;
  list.set_active(false);
}

void build_start_banner(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject& banner = b.object("raceimg", &hud);
  GameObject& strip = glass(b, banner, "Banner", {640, 520}, {520, 80}, kGlassDeep, 30);
  strip.add<pf::Animator>();
  label(b, strip, "Ready", "GET READY", {640, 520}, 44, kEdge);
  const char* counts[4] = {"3", "2", "1", "GO!"};
  for (int i = 0; i < 4; ++i) {
    Color c = i == 3 ? kGo : kInk;
    GameObject& holder = b.object(std::string("StartText") + std::to_string(i), &banner);
    kit::image(b, holder, "Glow", {640, 360}, {220, 220}, Color{0, 0, 0, 0.45f}, "race_disc");
    label(b, holder, "Count", counts[i], {640, 360}, i == 3 ? 96 : 130, c);
    holder.set_active(false);
    qm.StartText[static_cast<size_t>(i)] = &holder;
  }
  qm.raceimg = &banner;
  banner.set_active(false);
  for (int i = 0; i < 3; ++i) qm.sound[static_cast<size_t>(i)] = "count_beep";
  qm.sound[3] = "count_beep_go";
}

// Joystick and health bar of the action kit's controls: kept off during races.
void build_kit_widgets(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject& stick = b.object("Joystick", &hud);
  kit::image(b, stick, "Base", {150, 150}, {180, 180}, Color{1, 1, 1, 0.18f}, "race_disc");
  kit::image(b, stick, "Knob", {150, 150}, {80, 80}, Color{1, 1, 1, 0.5f}, "race_disc");
  stick.set_active(false);
  qm.Joystick = &stick;
  GameObject& health = glass(b, hud, "Healthbar", {640, 60}, {300, 26}, kGlass, 12);
  kit::image(b, health, "Fill", {640, 60}, {290, 16}, kGo, rounded(b.engine().textures(), 290, 16, 8));
  health.set_active(false);
  qm.Healthbar = &health;
  GameObject& hint = glass(b, hud, "info", {640, 120}, {460, 46}, kGlass, 18);
  label(b, hint, "Hint", "Reach the flag before the clock runs out", {640, 120}, 20, kSoftInk);
  hint.set_active(false);
  qm.info = &hint;
}

// The Horse-Mode control choice: a gear opens buttons or swipes; the left and right buttons.
void build_horse_choice(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  pf::Button& gear = icon_button(b, hud, "SettingButton", "race_gear", {1222, 572}, 64, Color::rgb(70, 80, 120));
  gear.bind(qm, "Setting");
  qm.SettingButton = &gear.object();
  gear.object().set_active(false);

  pf::Button& easy = push(b, hud, "EasyControlButton", "BUTTONS", {1080, 572}, {170, 56}, kCalm);
  easy.bind(qm, "EasyControl");
  qm.EasyControlButton = &easy.object();
  easy.object().set_active(false);
  pf::Button& swipe = push(b, hud, "SwipeControlButton", "SWIPE", {1080, 508}, {170, 56}, kCalm);
  swipe.bind(qm, "SwipeControl");
  qm.SwipeControlButton = &swipe.object();
  swipe.object().set_active(false);
}

void build_info_box(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject* dialog = nullptr;
  GameObject& layer = dialog_layer(b, hud, "infoBox", {720, 400}, dialog);
  // The statement is the box's first text label.
  pf::Text& statement = label(b, *dialog, "Statement", "", {640, 370}, 30, kInk);
  statement.size = {640, 160};
  ribbon(b, *dialog, "YOUR RACE", 540, kEdge);
  kit::image(b, *dialog, "FlagLeft", {400, 540}, {56, 56}, Color::white(), "race_flag");
  kit::image(b, *dialog, "FlagRight", {880, 540}, {56, 56}, Color::white(), "race_flag");
  pf::Button& ok = push(b, *dialog, "infoBoxOk", "OK, LET'S GO", {640, 222}, {300, 76}, kGo);
  ok.bind(qm, "StartOk");
  qm.infoBox = &layer;
  qm.infoBoxOk = &ok.object();
  layer.set_active(false);

  GameObject* panel = nullptr;
  GameObject& info = dialog_layer(b, hud, "questInfoPanel", {680, 360}, panel);
  pf::Text& again = label(b, *panel, "Statement", "", {640, 370}, 28, kInk);
  again.size = {600, 150};
  ribbon(b, *panel, "THIS LEVEL", 520, kCalm);
  push(b, *panel, "CloseInfo", "BACK TO THE RACE", {640, 240}, {340, 70}, kGo).bind(qm, "CloseInfoPanel");
  qm.questInfoPanel = &info;
  info.add<pf::BackAction>().bind(qm, "CloseInfoPanel");
  info.set_active(false);
}

void build_pause(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject* dialog = nullptr;
  GameObject& layer = dialog_layer(b, hud, "pauseWindow", {520, 440}, dialog);
  ribbon(b, *dialog, "PAUSED", 560, kCalm, 360);
  push(b, *dialog, "ResumeButton", "RESUME", {640, 440}, {320, 74}, kGo).bind(qm, "Resume");
  push(b, *dialog, "RestartButton", "RESTART", {640, 350}, {320, 74}, kCalm).bind(qm, "Restart");
  push(b, *dialog, "HomeButton", "HOME", {640, 260}, {320, 74}, kStop).bind(qm, "Home");
  qm.pauseWindow = &layer;
  layer.add<pf::BackAction>().bind(qm, "Resume");
  layer.set_active(false);
}

void build_success(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject* dialog = nullptr;
  GameObject& layer = dialog_layer(b, hud, "successBox", {680, 470}, dialog);
  ribbon(b, *dialog, "LEVEL COMPLETE!", 578, kGo, 460);
  for (int i = 0; i < 3; ++i) {
    float x = 560 + 80.0f * static_cast<float>(i);
    float y = i == 1 ? 492 : 478;
    kit::image(b, *dialog, "Star", {x, y}, {i == 1 ? 92.0f : 74.0f, i == 1 ? 92.0f : 74.0f}, kGold, "race_star");
  }
  GameObject& got = b.object("yougotonlevelsuccess", dialog);
  kit::image(b, got, "Coin", {462, 380}, {48, 48}, kGold, "race_coin");
  label(b, got, "Text", "YOU GOT 100 COINS", {660, 380}, 30, kInk);
  GameObject& got2x = b.object("yougotcoin2x", dialog);
  kit::image(b, got2x, "Coin", {452, 380}, {48, 48}, kGold, "race_coin");
  label(b, got2x, "Text", "YOU GOT 200 COINS!", {660, 380}, 30, kEdge);
  got2x.set_active(false);
  push(b, *dialog, "NextButton", "NEXT LEVEL", {736, 236}, {260, 76}, kGo).bind(qm, "hideSuccessStartNext");
  push(b, *dialog, "HomeSuccessButton", "HOME", {496, 236}, {180, 76}, kCalm).bind(qm, "HomeSuccess");
  pf::Button& twice = push(b, *dialog, "coin2xbtn", "x2 COINS", {640, 316}, {240, 60}, Color::rgb(220, 150, 20));
  twice.bind(qm, "coin2x");
  qm.coin2xbtn = &twice.object();
  qm.yougotonlevelsuccess = &got;
  qm.yougotcoin2x = &got2x;
  qm.successBox = &layer;
  layer.add<pf::BackAction>().bind(qm, "HomeSuccess");
  layer.set_active(false);
}

void build_game_over(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject* dialog = nullptr;
  GameObject& layer = dialog_layer(b, hud, "gameOver", {640, 440}, dialog);
  ribbon(b, *dialog, "RACE LOST", 562, kStop, 400);
  label(b, *dialog, "Line", "So close! Have another go.", {640, 468}, 28, kSoftInk);
  push(b, *dialog, "RestartButton", "RESTART", {640, 370}, {320, 76}, kGo).bind(qm, "Restart");
  push(b, *dialog, "HomeButton", "HOME", {540, 270}, {220, 70}, kCalm).bind(qm, "Home");
  pf::Button& skip = push(b, *dialog, "SkipButton", "SKIP", {760, 270}, {180, 70}, Color::rgb(220, 150, 20));
  qm.gameOver = &layer;
  layer.add<pf::BackAction>().bind(qm, "Home");
  layer.set_active(false);

  GameObject* skip_dialog = nullptr;
  GameObject& skip_layer = dialog_layer(b, hud, "SkipWindow", {600, 360}, skip_dialog);
  ribbon(b, *skip_dialog, "SKIP LEVEL?", 520, kEdge, 380);
  label(b, *skip_dialog, "Line", "Watch a short video to skip ahead.", {640, 420}, 26, kInk);
  push(b, *skip_dialog, "NoButton", "NO THANKS", {640, 260}, {260, 70}, kCalm).bind(qm, "SkipNo");
  qm.SkipWindow = &skip_layer;
  skip_layer.add<pf::BackAction>().bind(qm, "SkipNo");
  skip_layer.set_active(false);
  // Skip opens the window; its video's hook sits beside the level manager, whose SkipLevel it calls.
  auto& open_skip = skip.object().add<EnableDisableObjects>();
  open_skip.EnableObjects = {&skip_layer};
  open_skip.DisableObjects = {&layer};
  skip.bind(open_skip, "Execute");
  auto* hook = qm.object().get<watchvideo>();
  if (!hook) hook = &qm.object().add<watchvideo>();
  push(b, *skip_dialog, "WatchButton", "WATCH VIDEO", {640, 340}, {260, 70}, kGo).bind(*hook, "skipLevelVideo");

  // The end-of-content banner: its clips open and close it.
  GameObject& banner = glass(b, hud, "gameOverPanel", {640, 400}, {760, 130}, kGlassDeep, 30);
  label(b, banner, "Message", "", {640, 400}, 48, kEdge);
  auto& clips = banner.add<pf::Animation>();
  clips.clips = {"GameOver_Open", "GameOver_Close"};
  qm.gameOverPanel = &banner;
  banner.set_active(false);
}

void build_rate_and_notify(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject* dialog = nullptr;
  GameObject& rate = dialog_layer(b, hud, "rateBox", {600, 360}, dialog);
  ribbon(b, *dialog, "ENJOYING THE RIDE?", 520, kEdge, 460);
  for (int i = 0; i < 5; ++i)
    kit::image(b, *dialog, "Star", {520 + 60.0f * static_cast<float>(i), 430}, {54, 54}, kGold, "race_star");
  push(b, *dialog, "RateButton", "RATE US", {740, 270}, {200, 70}, kGo).bind(qm, "RateUs");
  push(b, *dialog, "LaterButton", "LATER", {520, 270}, {180, 70}, kCalm).bind(qm, "ResumeRateus");
  qm.rateBox = &rate;
  rate.add<pf::BackAction>().bind(qm, "ResumeRateus");
  rate.set_active(false);

  GameObject& note = glass(b, hud, "NotifyPanel", {640, 140}, {620, 90}, kGlassDeep, 26);
  qm.NotifyText = &label(b, note, "NotifyText", "", {590, 140}, 24, kInk);
  push(b, note, "NotifyOk", "OK", {890, 140}, {90, 56}, kGo).bind(qm, "NotifyPanelOff");
  qm.NotifyPanel = &note;
  note.set_active(false);
}

}  // namespace

pf::Button& hand_button(SceneBuilder& b, GameObject& hud) {
  pf::Button& hand = icon_button(b, hud, "HandButton", "race_hand", {850, 112}, 120, Color::rgb(200, 120, 40));
  hand.object().set_active(false);
  return hand;
}

GameObject& build(SceneBuilder& b, QuestManager& qm) {
  add_pictures(b.engine().textures());
  GameObject& hud = kit::canvas(b, "RaceHud", 5);
  build_top_bar(b, hud, qm);
  build_distance_bars(b, hud, qm);
  build_counters(b, hud, qm);
  build_target_list(b, hud, qm);
  build_kit_widgets(b, hud, qm);
  build_horse_choice(b, hud, qm);
  build_start_banner(b, hud, qm);
  GameObject& panels = kit::canvas(b, "RacePanels", 8);
  build_info_box(b, panels, qm);
  build_pause(b, panels, qm);
  build_success(b, panels, qm);
  build_game_over(b, panels, qm);
  build_rate_and_notify(b, panels, qm);
  qm.sound_touch = "click";
  qm.successSound = "cheer";
  qm.failureSound = "fail_horn";
  return hud;
}

}  // namespace race_hud
