// The race display's builder (what it builds: race_hud.h).
//
// Sections (search for the name in brackets):
//   [DIALOGS]  the one dialog builder: each dialog a table entry
//   [HUD]      what shows while racing: top bar, distance bars, counters, target list, start
//              banner, the kit's widgets, the Horse-Mode control choice, the flourishes
//   [PANELS]   info box, level info, pause, success, game over, skip, the banner, rate and
//              notification
//   [BUILD]    the hand button and the whole display
#include "scenes/race/race_hud.h"

#include <string>
#include <vector>

#include "frame/run_state.h"
#include "platform/media/animation.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"
#include "race/finish.h"
#include "race/quest_manager.h"
#include "rewards/video_coins.h"
#include "riders/motion_scripts.h"
#include "scenes/front_look.h"
#include "scenes/race/race_pictures.h"
#include "scenes/scene_kit.h"

namespace race_hud {

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;
namespace pics = race_pictures;

// The display floats over bright snow and desert skies, so everything that stands on the
// scene alone is a panel with the front end's soft shadow, or sits on one.

// A round badge with an icon, a dialog's mark at its top edge.
void badge(SceneBuilder& b, GameObject& parent, Vec2 pos, float size, Color color, const std::string& icon,
           Color tint = look::kInk) {
  pf::Image& disc = look::panel(b, parent, "Badge", pos, {size, size}, color, size / 2);
  disc.shape.outline_color = Color{1, 1, 1, 0.22f};
  disc.shape.outline_width = 3;
  kit::image(b, disc.object(), "Icon", pos, {size * 0.56f, size * 0.56f}, tint, icon);
}

// [DIALOGS]

struct Choice {
  const char* name;
  const char* label;
  const char* op;  // the level manager's operation; empty: the caller binds it
  Color color;
  std::string icon;
  Vec2 pos;
  Vec2 size;
};

struct DialogLook {
  const char* name;  // the dim layer the level manager switches
  Vec2 size;
  const char* heading;
  Color accent;
  std::string mark;
  // The dialog's text, the layer's first label, where the level manager writes; null for none.
  const char* line;
  float line_y;
  Vec2 line_box;
  std::vector<Choice> choices;
  const char* back;  // what the platform's back action does while it shows; null: nothing
  float extra = 0;   // height added under the dialog, its top and everything on it staying put
};

struct Dialog {
  GameObject* layer;
  GameObject* face;
  std::vector<pf::Button*> buttons;  // in the table's order
};

Dialog dialog(SceneBuilder& b, GameObject& parent, QuestManager& qm, const DialogLook& d) {
  GameObject& layer = kit::panel(b, parent, d.name, {640, 360}, {1280, 720}, look::kDim);
  GameObject& face =
      look::panel(b, layer, "Dialog", {640, 360 - d.extra / 2}, {d.size.x, d.size.y + d.extra}, look::kPanel, 26).object();
  float top = 360 + d.size.y / 2;
  // Badge, rule, text, heading: the text is the third child, where paths to the statement look.
  badge(b, face, {640, top}, 88, d.accent, d.mark, d.mark == pics::kFlag ? Color::white() : look::kInk);
  kit::image(b, face, "Rule", {640, top - 120}, {72, 6}, d.accent).shape.corner_radius = 3;
  if (d.line) look::body(b, face, "Line", d.line, {640, d.line_y}, d.line_box, look::kBody + 4, look::kInk);
  look::title(b, face, "Heading", d.heading, {640, top - 84}, look::kHeading, look::kInk);
  Dialog out{&layer, &face, {}};
  for (const Choice& c : d.choices) {
    pf::Button& btn = look::button(b, face, c.name, c.label, c.pos, c.size, c.color, c.icon);
    if (*c.op) btn.bind(qm, c.op);
    out.buttons.push_back(&btn);
  }
  if (d.back) layer.add<pf::BackAction>().bind(qm, d.back);
  layer.set_active(false);
  return out;
}

// [HUD]

void build_top_bar(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // Coin balance, top left, as on the menus.
  pf::Text& score = look::coin_counter(b, hud, "BalancePanel", {130, 668});
  score.object().set_name("ScoreText");
  qm.display.ScoreText = &score;

  // The clock, top middle, below the banner advert's strip.
  pf::Image& timer = look::panel(b, hud, "TimerPanel", {640, 620}, {236, 72}, look::kPanel, 36);
  kit::image(b, timer.object(), "ClockIcon", {566, 620}, {44, 44}, look::kGold, look::kClock);
  qm.display.TimerText = &look::label(b, timer.object(), "TimerText", "00:00", {656, 622}, 54, look::kInk);
  qm.display.TimerPanel = &timer.object();
  timer.object().set_active(false);

  // Pause and the level info button, top right.
  GameObject& pause = b.object("PauseGroup", &hud);
  look::icon_button(b, pause, "PauseButton", pics::kPause, {1216, 664}, 76, look::kCalm).bind(qm, "PauseMenu");
  look::icon_button(b, pause, "LevelInfoButton", pics::kInfo, {1126, 664}, 62, look::kQuiet).bind(qm, "OpenInfoPanel");
  qm.display.Pause = &pause;
  pause.add<pf::BackAction>().bind(qm, "PauseMenu");
  pause.set_active(false);
}

// Each bar's row is its slider's object, which the controls switch: a rounded strip drawn
// first on the same object keeps the label and flag readable over any sky.
pf::Slider& distance_bar(SceneBuilder& b, GameObject& hud, const std::string& name, const std::string& who,
                         const std::string& icon, float y, Color fill) {
  GameObject& row = b.object(name, &hud);
  row.transform().set_position({640, y, 0});
  pf::Image& strip = row.add<pf::Image>();
  strip.size = {560, 36};
  strip.color = look::kWell;
  strip.shape.corner_radius = 18;
  strip.shape.shadow_softness = 14;
  strip.shape.shadow_offset = {0, -4};
  strip.shape.shadow_color = {0, 0, 0, 0.4f};
  pf::Slider& s = row.add<pf::Slider>();
  s.size = {360, 14};
  s.background = Color{1, 1, 1, 0.12f};
  s.fill = fill;
  s.corner_radius = 7;
  s.interactable = false;
  look::label(b, row, "Who", who, {392, y + 1}, look::kLabel * 0.8f, look::kInk, pf::TextAlign::right).size = {64, 30};
  kit::image(b, row, "Icon", {442, y}, {28, 28}, fill, icon);
  kit::image(b, row, "Finish", {848, y + 2}, {30, 30}, Color::white(), pics::kFlag);
  row.set_active(false);
  return s;
}

// The rider's meter puts the picture of the mode on each bar's icon.
void build_distance_bars(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  qm.display.playermap = &distance_bar(b, hud, "playermap", "YOU", look::kBike, 550, look::kGold);
  qm.display.enemymap = &distance_bar(b, hud, "enemymap", "RIVAL", look::kBike, 512, look::kDanger);
}

// A counter box: its icon, its number and a caption beneath.
GameObject& counter_box(SceneBuilder& b, GameObject& hud, const char* name, const char* caption) {
  GameObject& box = look::panel(b, hud, name, {118, 576}, {196, 90}, look::kPanel, 20).object();
  look::label(b, box, "Caption", caption, {118, 546}, look::kSmall, look::kInkDim);
  return box;
}

// The coin box's face: its panel, coin and count.
struct CoinFace {
  GameObject* box;
  pf::Text* count;
};

CoinFace coin_face(SceneBuilder& b, GameObject& parent, const char* name) {
  GameObject& box = counter_box(b, parent, name, "THIS RACE");
  kit::image(b, box, "CoinIcon", {66, 586}, {46, 46}, Color::white(), look::kCoin);
  pf::Text& count = look::label(b, box, "Coins", "0", {142, 588}, look::kButton + 6, look::kGold);
  count.count_up = pf::Flourishes::kFlyTime;  // the new number lands with the coin flying to it
  return {&box, &count};
}

void build_counters(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // Coins and close calls share the slot under the balance: a level counts one or the other.
  CoinFace face = coin_face(b, hud, "CoinBox");
  GameObject& coins = *face.box;
  qm.display.Coins = face.count;
  pf::Image& need = look::panel(b, coins, "CoinNumText", {118, 502}, {196, 40}, look::kWell, 20);
  need.shape.outline_color = look::kGold;
  need.shape.outline_width = 2;
  kit::image(b, need.object(), "Coin", {50, 502}, {26, 26}, Color::white(), look::kCoin);
  look::label(b, need.object(), "Need", "GET 3 OR MORE", {128, 503}, look::kLabel * 0.8f, look::kGold);
  need.object().set_active(false);
  qm.display.CoinBox = &coins;
  qm.display.CoinNumText = &need.object();
  coins.set_active(false);

  GameObject& calls = counter_box(b, hud, "ClosecallBox", "CLOSE CALLS");
  qm.display.BImage = &kit::image(b, calls, "BImage", {68, 586}, {58, 58}, look::kInk, look::kBike).object();
  qm.display.HImage = &kit::image(b, calls, "HImage", {68, 586}, {58, 58}, look::kInk, look::kHorse).object();
  qm.display.BImage->set_active(false);
  qm.display.HImage->set_active(false);
  qm.display.ColsecallText = &look::label(b, calls, "ColsecallText", "0", {142, 588}, look::kButton + 6, look::kInk);
  qm.display.ColsecallText->count_up = pf::Flourishes::kFlyTime;
  qm.display.ClosecallBox = &calls;
  calls.set_active(false);
}

// The target list: a level has one goal, whose row the target list moves to the top slot
// (87.36 below its 190.13 starting height in the list's space), so the list itself draws
// nothing and the goal's row carries its own panel.
void build_target_list(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  constexpr float kListY = 268;
  constexpr float kRowY = kListY + 190.13f - RaceDisplay::kTargetRowStep;
  GameObject& list = b.object("CountObjectsPanel", &hud);
  list.transform().set_position({118, kListY, 0});
  struct Row {
    const char* name;
    const std::string& icon;
    const char* caption;
  };
  const Row rows[3] = {{"Success", pics::kFlag, "FINISH FIRST"},
                       {"Coins", look::kCoin, "COINS NEEDED"},
                       {"Closecall", look::kBike, "CLOSE CALLS NEEDED"}};
  for (size_t i = 0; i < 3; ++i) {
    GameObject& row = b.object(rows[i].name, &list);
    // Built at the row's place, then set back to the list's height for the target list.
    row.transform().set_position({118, kRowY, 0});
    look::panel(b, row, "Face", {118, kRowY - 10}, {196, 82}, look::kPanel, 20);
    look::label(b, row, "Amount", "", {158, kRowY}, look::kButton + 4, look::kInk);  // the row's first text
    kit::image(b, row, "Icon", {68, kRowY}, {44, 44}, i == 2 ? look::kInk : Color::white(), rows[i].icon);
    look::label(b, row, "Caption", rows[i].caption, {118, kRowY - 34}, look::kSmall, look::kInkDim);
    row.transform().set_local_position({0, 0, 0});
    row.set_active(false);
    qm.display.animals[i] = &row;
  }
  qm.display.CountObjectsPanel = &list;
  qm.display.panel = &list;
  list.set_active(false);
}

// The go's flourish, drawn only: popping in about its disc's place (where the holder stands,
// before its widgets are placed), fading out as it goes.
void go_pop(GameObject& holder) {
  holder.transform().set_position({640, 340, 0});
  auto& pop = holder.add<pf::PopIn>();
  pop.from_scale = 0.3f;
  pop.pop = 0.25f;
  pop.hold = 0.05f;
  pop.fade = 0.2f;
}

void build_start_banner(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject& banner = b.object("raceimg", &hud);
  pf::Image& strip = look::panel(b, banner, "Banner", {640, 500}, {440, 84}, look::kPanel, 42);
  strip.object().add<pf::Animator>();  // the level manager's first child animator
  kit::image(b, strip.object(), "FlagLeft", {472, 500}, {48, 48}, Color::white(), pics::kFlag);
  kit::image(b, strip.object(), "FlagRight", {808, 500}, {48, 48}, Color::white(), pics::kFlag);
  look::label(b, strip.object(), "Ready", "GET READY", {640, 502}, look::kHeading + 4, look::kGold);
  const char* counts[4] = {"3", "2", "1", "GO!"};
  for (int i = 0; i < 4; ++i) {
    GameObject& holder = b.object(std::string("StartText") + std::to_string(i), &banner);
    const bool go = i == 3;
    if (go) go_pop(holder);
    Color glow = go ? look::kGo : look::kPrimary;
    // The go is the biggest beat: it pops in over its half second and fades as the race starts.
    const float disc_size = go ? 220 : 170;
    kit::image(b, holder, "Glow", {640, 340}, Vec2{300, 300} * (disc_size / 170), Color{glow.r, glow.g, glow.b, 0.75f},
               pics::kBurst);
    pf::Image& disc = look::panel(b, holder, "Disc", {640, 340}, {disc_size, disc_size}, glow, disc_size / 2);
    disc.shape.outline_color = Color{1, 1, 1, 0.35f};
    disc.shape.outline_width = 5;
    pf::Text& count = look::title(b, holder, "Count", counts[i], {640, 344}, go ? 112 : 130, look::kInk);
    count.size = {disc_size, disc_size};
    holder.set_active(false);
    qm.rules.StartText[static_cast<size_t>(i)] = &holder;
  }
  qm.rules.raceimg = &banner;
  banner.set_active(false);
  for (int i = 0; i < 3; ++i) qm.rules.sound[static_cast<size_t>(i)] = "count_beep";
  qm.rules.sound[3] = "count_beep_go";
}

// Joystick, health bar and hint of the action kit's controls: kept off during races.
void build_kit_widgets(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  GameObject& stick = b.object("Joystick", &hud);
  kit::image(b, stick, "Base", {150, 150}, {180, 180}, Color{1, 1, 1, 0.18f}).shape.corner_radius = 90;
  kit::image(b, stick, "Knob", {150, 150}, {80, 80}, Color{1, 1, 1, 0.5f}).shape.corner_radius = 40;
  stick.set_active(false);
  qm.display.Joystick = &stick;
  pf::Image& health = look::panel(b, hud, "Healthbar", {640, 60}, {300, 26}, look::kWell, 13);
  kit::image(b, health.object(), "Fill", {640, 60}, {288, 14}, look::kGo).shape.corner_radius = 7;
  health.object().set_active(false);
  qm.display.Healthbar = &health.object();
  pf::Image& hint = look::panel(b, hud, "info", {640, 120}, {480, 48}, look::kPanel, 24);
  look::body(b, hint.object(), "Hint", "Reach the flag before the clock runs out", {640, 120}, {460, 40}, look::kSmall,
             look::kInk);
  hint.object().set_active(false);
  qm.display.info = &hint.object();
}

// The Horse-Mode control choice: a gear opens buttons or swipes; the left and right buttons.
// The gear sits in the top bar beside the level info button and its two choices open under
// the distance bars, clear of the city's look buttons on the right and the gauges below them.
void build_horse_choice(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  pf::Button& gear = look::icon_button(b, hud, "SettingButton", pics::kGear, {1040, 664}, 62, look::kQuiet);
  gear.bind(qm, "Setting");
  qm.display.SettingButton = &gear.object();
  gear.object().set_active(false);
  struct Option {
    const char* name;
    const char* label;
    const char* op;
    const std::string& icon;
    float x;
    pf::ObjRef RaceDisplay::*field;
  };
  const Option options[2] = {
      {"EasyControlButton", "BUTTONS", "EasyControl", look::kGrid, 535, &RaceDisplay::EasyControlButton},
      {"SwipeControlButton", "SWIPE", "SwipeControl", pics::kSwipe, 745, &RaceDisplay::SwipeControlButton}};
  // The back action folds the open choice away again, before it would pause the race.
  auto& fold = gear.object().add<EnableDisableObjects>();
  for (const Option& o : options) {
    pf::Button& btn = look::button(b, hud, o.name, o.label, {o.x, 446}, {190, 58}, look::kCalm, o.icon);
    btn.bind(qm, o.op);
    btn.object().add<pf::BackAction>().bind(fold, "Execute");
    btn.object().set_active(false);
    qm.display.*o.field = &btn.object();
    fold.DisableObjects.push_back(&btn.object());
  }
}

// Last on the display, so its "+1"s and coins fly over the rest of it.
void build_flourishes(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  auto& layer = b.object("Flourishes", &hud).add<pf::Flourishes>();
  layer.rise_color = look::kGold;
  layer.rise_outline = Color{look::kPanel.r, look::kPanel.g, look::kPanel.b, 0.9f};
  layer.rise_size = 64;
  layer.fly_sprite = look::kCoin;
  layer.fly_size = 46;
  qm.display.flourish = &layer;
}

// [PANELS]

void build_info_box(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  Dialog info = dialog(b, hud, qm,
                       {"infoBox", {720, 400}, "YOUR RACE", look::kGold, pics::kFlag, "", 380, {620, 140},
                        {{"infoBoxOk", "LET'S GO", "StartOk", look::kGo, look::kPlay, {640, 222}, {300, 76}}},
                        nullptr});
  qm.display.infoBox = info.layer;
  qm.display.infoBoxOk = &info.buttons[0]->object();

  Dialog level = dialog(b, hud, qm,
                        {"questInfoPanel", {680, 380}, "THIS LEVEL", look::kCalm, pics::kInfo, "", 364, {600, 120},
                         {{"CloseInfo", "BACK TO THE RACE", "CloseInfoPanel", look::kGo, look::kPlay, {640, 236},
                           {340, 72}}},
                         "CloseInfoPanel"});
  qm.display.questInfoPanel = level.layer;
}

void build_pause(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  Dialog pause = dialog(b, hud, qm,
                        {"pauseWindow", {520, 450}, "PAUSED", look::kCalm, pics::kPause, nullptr, 0, {},
                         {{"ResumeButton", "RESUME", "Resume", look::kGo, look::kPlay, {640, 400}, {320, 72}},
                          {"RestartButton", "RESTART", "Restart", look::kCalm, look::kReset, {640, 314}, {320, 72}},
                          {"HomeButton", "HOME", "Home", look::kQuiet, look::kHome, {640, 228}, {320, 72}}},
                         "Resume"});
  qm.display.pauseWindow = pause.layer;
}

// A coin and a "you got" line, centred as one group; the level manager switches the group.
GameObject& you_got(SceneBuilder& b, GameObject& dialog, const char* name, const char* text, Color color) {
  GameObject& got = b.object(name, &dialog);
  kit::image(b, got, "Coin", {500, 374}, {54, 54}, Color::white(), look::kCoin);
  look::label(b, got, "Text", text, {676, 376}, look::kButton + 4, color).size = {320, 54};
  return got;
}

// The race's figures under the success box's buttons: time, coins, close calls and place, with
// a tag on the time when it is the level's new best.
constexpr float kFiguresY = 118;
constexpr Vec2 kFiguresSize{640, 72};

void build_race_figures(SceneBuilder& b, GameObject& face, bool horse_mode) {
  std::vector<pf::Text*> values;
  GameObject& row = look::figure_row(b, face, "RaceFigures", {640, kFiguresY}, kFiguresSize,
                                     {{"Time", look::kClock, look::kGold, "TIME"},
                                      {"Coins", look::kCoin, Color::white(), "COINS"},
                                      {"CloseCalls", horse_mode ? look::kHorse : look::kBike, look::kInk, "CLOSE CALLS"},
                                      {"Place", look::kTrophy, look::kGold, "PLACE"}},
                                     values);
  auto& stats = row.add<SuccessStats>();
  stats.Time = values[0];
  stats.Coins = values[1];
  stats.CloseCalls = values[2];
  stats.Place = values[3];
  const float cell = kFiguresSize.x / 4;
  pf::Image& best = look::tag(b, row, "NewBest", "NEW BEST!", {640 - kFiguresSize.x / 2 + cell / 2, kFiguresY + 38},
                              {118, 26}, look::kGold);
  best.object().set_active(false);
  stats.NewBest = &best.object();
}

void build_success(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  // Double coins pays through a rewarded video. The box reaches further down than the others
  // for the race's figures.
  Dialog win = dialog(b, hud, qm,
                      {"successBox", {700, 500}, "LEVEL COMPLETE!", look::kGo, pics::kFlag, nullptr, 0, {},
                       {{"NextButton", "NEXT LEVEL", "hideSuccessStartNext", look::kGo, look::kNext, {760, 214}, {280, 76}},
                        {"HomeSuccessButton", "HOME", "HomeSuccess", look::kQuiet, look::kHome, {500, 214}, {200, 76}},
                        {"coin2xbtn", "x2 COINS", "coin2x", look::kPrimary, look::kVideo, {640, 306}, {260, 64}}},
                       "HomeSuccess", 54});
  for (int i = 0; i < 3; ++i) {
    float x = 564 + 76.0f * static_cast<float>(i), size = i == 1 ? 84.0f : 66.0f;
    kit::image(b, *win.face, "Star", {x, i == 1 ? 442.0f : 436.0f}, {size, size}, look::kGold, look::kStar);
  }
  GameObject& got = you_got(b, *win.face, "yougotonlevelsuccess", "YOU GOT 100 COINS", look::kGold);
  GameObject& got2x = you_got(b, *win.face, "yougotcoin2x", "YOU GOT 200 COINS!", look::kGold);
  got2x.set_active(false);
  qm.offers.coin2xbtn = &win.buttons[2]->object();
  qm.offers.yougotonlevelsuccess = &got;
  qm.offers.yougotcoin2x = &got2x;
  qm.display.successBox = win.layer;
  build_race_figures(b, *win.face, RunState::of(b.engine()).choice != 0);
}

void build_game_over(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  Dialog lost = dialog(b, hud, qm,
                       {"gameOver", {660, 420}, "RACE LOST", look::kDanger, pics::kFlag, "So close! Have another go.", 420,
                        {600, 40},
                        {{"RestartButton", "RESTART", "Restart", look::kGo, look::kReset, {640, 350}, {340, 76}},
                         {"HomeButton", "HOME", "Home", look::kQuiet, look::kHome, {530, 262}, {200, 66}},
                         {"SkipButton", "SKIP LEVEL", "", look::kPrimary, look::kVideo, {758, 262}, {236, 66}}},
                        "Home"});
  qm.display.gameOver = lost.layer;

  Dialog skip = dialog(b, hud, qm,
                       {"SkipWindow", {600, 380}, "SKIP LEVEL?", look::kPrimary, look::kVideo,
                        "Watch a short video to skip ahead.", 398, {520, 44},
                        {{"NoButton", "NO THANKS", "SkipNo", look::kQuiet, look::kBack, {640, 246}, {260, 64}},
                         {"WatchButton", "WATCH VIDEO", "", look::kGo, look::kVideo, {640, 336}, {300, 70}}},
                        "SkipNo"});
  qm.display.SkipWindow = skip.layer;
  // Skip opens the window; its video's hook sits beside the level manager, whose SkipLevel it calls.
  pf::Button& open = *lost.buttons[2];
  auto& open_skip = open.object().add<EnableDisableObjects>();
  open_skip.EnableObjects = {skip.layer};
  open_skip.DisableObjects = {lost.layer};
  open.bind(open_skip, "Execute");
  auto* hook = qm.object().get<watchvideo>();
  if (!hook) hook = &qm.object().add<watchvideo>();
  skip.buttons[1]->bind(*hook, "skipLevelVideo");

  // The end-of-content banner: its clips open and close it; its message is its third child.
  pf::Image& banner = look::panel(b, hud, "gameOverPanel", {640, 400}, {780, 140}, look::kPanel, 30);
  kit::image(b, banner.object(), "FlagLeft", {306, 400}, {64, 64}, Color::white(), pics::kFlag);
  kit::image(b, banner.object(), "FlagRight", {974, 400}, {64, 64}, Color::white(), pics::kFlag);
  look::title(b, banner.object(), "Message", "", {640, 402}, look::kHeading + 8, look::kGold).size = {600, 100};
  auto& clips = banner.object().add<pf::Animation>();
  clips.clips = {"GameOver_Open", "GameOver_Close"};
  qm.display.gameOverPanel = &banner.object();
  // While the ending's texts run the back action already leads home.
  banner.object().add<pf::BackAction>().bind(qm, "Home");
  banner.object().set_active(false);

  Dialog done = dialog(b, hud, qm,
                       {"gameCompletedBox", {640, 380}, "EVERY LEVEL RIDDEN!", look::kGold, look::kStar,
                        "Ride any level again from the level select.", 400, {560, 44},
                        {{"HomeButton", "HOME", "Home", look::kGo, look::kHome, {640, 262}, {260, 76}}}, "Home"});
  qm.display.gameCompletedBox = done.layer;
}

void build_rate_and_notify(SceneBuilder& b, GameObject& hud, QuestManager& qm) {
  Dialog rate = dialog(b, hud, qm,
                       {"rateBox", {620, 380}, "ENJOYING THE RIDE?", look::kGold, look::kStar, nullptr, 0, {},
                        {{"RateButton", "RATE US", "RateUs", look::kGo, look::kStar, {750, 262}, {220, 70}},
                         {"LaterButton", "LATER", "ResumeRateus", look::kQuiet, {}, {510, 262}, {200, 70}}},
                        "ResumeRateus"});
  for (int i = 0; i < 5; ++i)
    kit::image(b, *rate.face, "Star", {520 + 60.0f * static_cast<float>(i), 372}, {52, 52}, look::kGold, look::kStar);
  qm.offers.rateBox = rate.layer;

  pf::Image& note = look::panel(b, hud, "NotifyPanel", {640, 140}, {640, 90}, look::kPanel, 24);
  qm.display.NotifyText = &look::body(b, note.object(), "NotifyText", "", {580, 140}, {480, 70}, look::kBody, look::kInk);
  look::button(b, note.object(), "NotifyOk", "OK", {886, 140}, {110, 58}, look::kGo).bind(qm, "NotifyPanelOff");
  qm.display.NotifyPanel = &note.object();
  note.object().set_active(false);
}

}  // namespace

// [BUILD]

GameObject& coin_box_cue(SceneBuilder& b, GameObject& parent) {
  GameObject& cue = *coin_face(b, parent, "CoinBoxCue").box;
  pf::Image* face = cue.get<pf::Image>();
  face->shape.outline_color = look::kGold;
  face->shape.outline_width = 3;
  cue.set_active(false);
  return cue;
}

pf::Button& hand_button(SceneBuilder& b, GameObject& hud) {
  pf::Button& hand = look::icon_button(b, hud, "HandButton", pics::kHand, {850, 112}, 120, look::kPrimary);
  hand.object().set_active(false);
  return hand;
}

GameObject& build(SceneBuilder& b, QuestManager& qm) {
  pics::make(b.engine());
  GameObject& hud = kit::canvas(b, "RaceHud", 5);
  build_top_bar(b, hud, qm);
  build_distance_bars(b, hud, qm);
  build_counters(b, hud, qm);
  build_target_list(b, hud, qm);
  build_kit_widgets(b, hud, qm);
  build_horse_choice(b, hud, qm);
  build_start_banner(b, hud, qm);
  build_flourishes(b, hud, qm);
  GameObject& panels = kit::canvas(b, "RacePanels", 8);
  build_info_box(b, panels, qm);
  build_pause(b, panels, qm);
  build_success(b, panels, qm);
  build_game_over(b, panels, qm);
  build_rate_and_notify(b, panels, qm);
  qm.display.sound_touch = "click";
  qm.rules.successSound = "cheer";
  qm.rules.failureSound = "fail_horn";
  return hud;
}

}  // namespace race_hud
