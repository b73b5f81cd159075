// "MainMenu": the menu's backdrop, its canvases, the music and the start-up layers.
//
// Layering, as the start-up flow needs it:
//   - the intro (under PlayVideo's object) covers the first 8 s of a run and hides the rest;
//   - LoadingCanvas holds both the privacy notice and the loading layer, so hiding it during the
//     intro hides both, and showing it afterwards brings up whichever one consent calls for;
//   - the loading layer carries the loading bar, so the bar only runs once it is shown, and it
//     reveals MainCanvas when full.
// The notice is made before PlayVideo's object on purpose: its consent check (volume, consent)
// must run at set-up even when PlayVideo then hides LoadingCanvas.
#include "frame/intro_titles.h"
#include "frame/persistent.h"
#include "frame/startup.h"
#include "frontend/mainmenu.h"
#include "riders/motion_scripts.h"
#include "scenes/front_look.h"
#include "scenes/looks.h"
#include "scenes/modes_panel.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/menu_decorations.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_kit.h"
#include "scenes/services_panels.h"
#include "scenes/splash_art.h"

namespace {

using namespace pf;

const Color kInk = look::kInk;

void build_backdrop(SceneBuilder& b) {
  looks::light_scene(b, "MainMenu");

  auto sand = kit::material(b, "MenuSand", Color::rgb(220, 180, 120));
  auto road = kit::material(b, "MenuRoad", Color::rgb(70, 70, 78));
  auto stripe = kit::material(b, "MenuStripe", Color::rgb(245, 245, 235));
  auto rail = kit::material(b, "MenuRail", Color::rgb(200, 60, 45));
  kit::prop(b, "Ground", PrimitiveMesh::plane, sand, {0, 0, 20}, {10, 1, 10});
  kit::prop(b, "Road", PrimitiveMesh::box, road, {0, 0.01f, 20}, {6, 0.02f, 80});
  for (int i = 0; i < 10; ++i) {
    float z = static_cast<float>(i) * 6;
    kit::prop(b, "Stripe", PrimitiveMesh::box, stripe, {0, 0.03f, z}, {0.25f, 0.02f, 2.5f});
  }
  for (float x : {-3.6f, 3.6f}) kit::prop(b, "Rail", PrimitiveMesh::box, rail, {x, 0.4f, 20}, {0.15f, 0.3f, 80});
  kit::prop(b, "Hurdle", PrimitiveMesh::box, rail, {0, 0.5f, 12}, {5, 0.25f, 0.25f});
}

// A button that hides `target` (dialogs whose class has no closing operation).
pf::Button& closer(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& text, Vec2 pos,
                   GameObject& target, Color color = look::kQuiet) {
  pf::Button& btn = look::button(b, parent, name, text, pos, {220, 76}, color);
  auto& hide = btn.object().add<EnableDisableObjects>();
  hide.DisableObjects = {&target};
  btn.bind(hide, "Execute");
  return btn;
}

// A round control of the rewards and services column, with its caption under it.
pf::Button& column_control(SceneBuilder& b, GameObject& parent, const std::string& name, const std::string& icon,
                           Vec2 pos, const std::string& caption) {
  pf::Button& btn = look::icon_button(b, parent, name, icon, pos, 72, look::kQuiet);
  pf::Text& t = look::label(b, btn.object(), "Caption", caption, {pos.x, pos.y - 54}, 22, look::kInk);
  t.shadow_color = {0.25f, 0.1f, 0.05f, 0.6f};
  return btn;
}

// Where the timed reward's claim button stands, in the column (it lives on an object of its
// own that stays across loads, so it is not the menu canvas's).
constexpr Vec2 kTimedRewardAt{80, 300};

struct MenuCanvas {
  GameObject* canvas;
  pf::Text* coins;
  pf::Button* play;
  pf::Button* music;
  pf::Button* reset;
  pf::Button* exit;
  pf::Button* daily;
  pf::Button* video;
  pf::Text* video_timer;
  pf::Button* rate;
  pf::Button* more;
};

// The menu's main canvas: title, coins, Play, and the tool row. Its buttons are bound once
// the menu's behaviour exists.
MenuCanvas build_main_canvas(SceneBuilder& b) {
  look::make_pictures(b.engine());
  GameObject& canvas = kit::canvas(b, "MainCanvas", 0);
  canvas.get<pf::Canvas>()->navigable = true;
  pf::Text& title = look::title(b, canvas, "Title", "BRINDLECOURSE", {640, 606}, 112);
  title.shadow_color = {0.3f, 0.1f, 0.05f, 0.55f};
  title.shadow_offset = {0, -6};
  pf::Text& tagline = look::label(b, canvas, "Tagline", "RACE THE CITY, THE DESERT AND THE SNOW", {640, 528}, 32,
                                  Color::rgb(255, 246, 220));
  tagline.shadow_color = {0.3f, 0.1f, 0.05f, 0.5f};
  pf::Text& coins = look::coin_counter(b, canvas, "CoinPanel", {1150, 666});

  pf::Button& play = look::button(b, canvas, "Play", "PLAY", {640, 330}, {380, 120}, look::kPrimary, look::kPlay);
  play.object().get<pf::Image>()->shape.corner_radius = 30;
  play.object().find_child("Label")->get<pf::Text>()->font_size = 64;

  // Tool row, bottom right: music (two indicators as its children 0 and 1), reset, exit.
  pf::Button& music = look::button(b, canvas, "MusicButton", {}, {1000, 70}, {76, 76}, look::kQuiet);
  music.object().get<pf::Image>()->shape.corner_radius = 38;
  kit::image(b, music.object(), "MusicOn", {1000, 70}, {42, 42}, look::kInk, look::kMusicOn);
  kit::image(b, music.object(), "MusicOff", {1000, 70}, {42, 42}, look::kInkDim, look::kMusicOff).object().set_active(false);
  pf::Button& reset = look::icon_button(b, canvas, "ResetButton", look::kReset, {1100, 70});
  pf::Button& exit = look::icon_button(b, canvas, "ExitButton", look::kPower, {1200, 70}, 76, look::kDanger);

  // Left column: rewards and services (the timed reward's button stands between daily and
  // video). The video's countdown shows beside it while the day's wait runs.
  pf::Button& daily = column_control(b, canvas, "DailyReward", look::kGift, {80, 420}, "DAILY");
  pf::Button& video = column_control(b, canvas, "CoinVideo", look::kVideo, {80, 180}, "+100");
  pf::Text& timer = look::label(b, canvas, "CoinsTimer", "", {200, 180}, 28, look::kGold, pf::TextAlign::left);
  timer.size = {160, 40};
  timer.shadow_color = {0.25f, 0.1f, 0.05f, 0.7f};
  timer.object().set_active(false);
  pf::Button& rate = column_control(b, canvas, "Rate", look::kStar, {200, 70}, "RATE");
  pf::Button& more = column_control(b, canvas, "MoreGames", look::kGrid, {80, 70}, "MORE");
  add_menu_decorations(b, canvas);
  return {&canvas, &coins, &play, &music, &reset, &exit, &daily, &video, &timer, &rate, &more};
}

// "YOU GOT 100 COINS" after a paid video; OK or the back action closes it.
GameObject& build_video_popup(SceneBuilder& b) {
  GameObject& canvas = kit::canvas(b, "VideoCoinsCanvas", 14);
  canvas.get<pf::Canvas>()->navigable = true;
  GameObject& pop = b.object("yougot100", &canvas);
  GameObject& card = look::dialog(b, pop, "Card", {560, 360}, "REWARD!");
  kit::image(b, card, "Coin", {640, 410}, {72, 72}, Color::white(), look::kCoin);
  look::label(b, card, "Message", "You Got 100 Coins", {640, 340}, look::kLabel, look::kInk).size = {500, 44};
  pf::Button& ok = closer(b, card, "Ok", "OK", {640, 250}, pop, look::kGo);
  pop.add<pf::BackAction>().bind(*ok.object().get<EnableDisableObjects>(), "Execute");
  pop.set_active(false);
  return pop;
}

// The calendar on a canvas of its own, above the menu; the column's DAILY button opens it.
DailyRewardManage& build_calendar(SceneBuilder& b, pf::Button& open) {
  GameObject& canvas = kit::canvas(b, "DailyRewardCanvas", 12);
  canvas.get<pf::Canvas>()->navigable = true;
  return scenes::build_daily_calendar(b, canvas, open);
}

// The rating panel with its close button, which hands back to the menu.
GameObject& build_rating(SceneBuilder& b, mainmenu& menu) {
  GameObject& canvas = kit::canvas(b, "RateCanvas", 13);
  canvas.get<pf::Canvas>()->navigable = true;
  GameObject& panel = scenes::build_rate_us_panel(b, canvas);
  GameObject& card = *panel.find_child("Card");
  look::icon_button(b, card, "Close", look::kBack, {380, 508}, 60).bind(menu, "norateus");
  panel.add<pf::BackAction>().bind(menu, "norateus");
  return panel;
}

GameObject& build_exit_screen(SceneBuilder& b, mainmenu& menu) {
  GameObject& canvas = kit::canvas(b, "ExitScreen", 20);
  canvas.get<pf::Canvas>()->navigable = true;
  GameObject& dialog = look::dialog(b, canvas, "Dialog", {600, 320}, "QUIT THE GAME?");
  look::body(b, dialog, "Question", "Do you want to exit the game?", {640, 370}, {520, 40}, look::kBody, look::kInk);
  look::button(b, dialog, "Yes", "EXIT", {520, 270}, {220, 76}, look::kDanger).bind(menu, "Exit");
  look::button(b, dialog, "No", "STAY", {760, 270}, {220, 76}, look::kGo).bind(menu, "noexit");
  canvas.add<pf::BackAction>().bind(menu, "noexit");
  canvas.set_active(false);
  return canvas;
}

GameObject& build_reset_dialog(SceneBuilder& b, mainmenu& menu) {
  GameObject& canvas = kit::canvas(b, "ResetCanvas", 15);
  canvas.get<pf::Canvas>()->navigable = true;
  GameObject& dialog = look::dialog(b, canvas, "Dialog", {640, 360}, "RESET PROGRESS?");
  look::body(b, dialog, "Line1", "Your coins and unlocked levels go back to the start.", {640, 400}, {560, 40},
             look::kBody, look::kInk);
  look::body(b, dialog, "Line2", "Riders and skins you own stay yours.", {640, 360}, {560, 40});
  look::button(b, dialog, "Confirm", "RESET", {520, 250}, {220, 76}, look::kDanger, look::kReset).bind(menu, "Reset");
  look::button(b, dialog, "Cancel", "KEEP", {760, 250}, {220, 76}, look::kGo).bind(menu, "noreset");
  canvas.add<pf::BackAction>().bind(menu, "noreset");
  canvas.set_active(false);
  return canvas;
}

// What a reset leaves on screen: a note that it happened.
GameObject& build_reset_note(SceneBuilder& b) {
  GameObject& canvas = kit::canvas(b, "ResetDone", 16);
  canvas.get<pf::Canvas>()->navigable = true;
  GameObject& dialog = look::dialog(b, canvas, "Dialog", {560, 300}, "FRESH START");
  look::body(b, dialog, "Line", "Coins and levels are back at the start.", {640, 360}, {500, 40}, look::kBody,
             look::kInk);
  pf::Button& ok = closer(b, dialog, "Ok", "OK", {640, 270}, canvas, look::kGo);
  auto& back = canvas.add<pf::BackAction>();
  back.bind(*ok.object().get<EnableDisableObjects>(), "Execute");
  canvas.set_active(false);
  return canvas;
}

// The loading layer: a bar that only delays the menu.
GameObject& build_loading_layer(SceneBuilder& b, GameObject& loading_canvas, GameObject& main_canvas) {
  art::LoadingLayer shown = art::loading_layer(b, loading_canvas, "LoadingSlider");
  GameObject& layer = *shown.layer;
  auto& bar = layer.add<LoadingOnMainMenu>();
  bar.loadingslide = shown.slider;
  bar.loadingBarFiller = shown.filler;
  bar.loadobj = &layer;
  bar.MainCanvas = &main_canvas;
  layer.set_active(false);  // shown once consent is given
  return layer;
}

void build_privacy_notice(SceneBuilder& b, GameObject& loading_canvas, GameObject& loading_layer) {
  GameObject& notice = kit::panel(b, loading_canvas, "PrivacyNotice", {640, 360}, {1280, 720}, look::kNight);
  GameObject& dialog = look::panel(b, notice, "Dialog", {640, 360}, {780, 440}).object();
  look::label(b, dialog, "Heading", "PRIVACY POLICY", {640, 518}, look::kHeading);
  look::body(b, dialog, "Line1", "This game shows ads and counts how it is played.", {640, 448}, {700, 36}, look::kBody,
             look::kInk);
  look::body(b, dialog, "Line2", "Please read and accept our privacy policy to play.", {640, 412}, {700, 36});

  auto& policy = notice.add<PrivacyPolicy>();
  policy.loadingobj = &loading_layer;
  policy.LoadingCanvas = &loading_canvas;

  look::button(b, dialog, "PolicyLink", "READ THE PRIVACY POLICY", {640, 334}, {440, 64}, look::kCalm)
      .bind(policy, "OpenLink");
  look::button(b, dialog, "Decline", "DECLINE", {520, 226}, {210, 76}, look::kQuiet).bind(policy, "Exit");
  look::button(b, dialog, "Accept", "ACCEPT", {760, 226}, {210, 76}, look::kGo).bind(policy, "AcceptPolicy");
  // Back on the notice declines it, as a phone's back leaves an app that asks for consent.
  notice.add<pf::BackAction>().bind(policy, "Exit");
  loading_canvas.get<pf::Canvas>()->navigable = true;
}

// The intro: the logo bike glides in and the title fades up, under PlayVideo's object so that
// returning to the menu (which deactivates that object) never plays it again.
GameObject& build_intro(SceneBuilder& b, GameObject& intro_root) {
  GameObject& canvas = kit::canvas(b, "IntroCanvas", 30, &intro_root);
  kit::panel(b, canvas, "Backdrop", {640, 360}, {1280, 720}, Color::rgb(16, 18, 28));
  kit::panel(b, canvas, "Road", {640, 250}, {1280, 6}, Color::rgb(70, 74, 90));
  GameObject& bike = art::bike_logo(b, canvas, "IntroBike", {640, 380}, 1.1f);
  Text& title = kit::text(b, canvas, "IntroTitle", "BRINDLECOURSE", {640, 170}, 64, kInk);
  Text& tagline = kit::text(b, canvas, "IntroTagline", "Race the city, the desert and the snow", {640, 100}, 28,
                            Color::rgb(250, 190, 30));
  auto& intro = canvas.add<IntroTitles>();
  intro.bike = &bike;
  intro.title = &title;
  intro.tagline = &tagline;
  bike.transform().set_position({intro.bikeFromX, 380, 0});
  title.color.a = 0;
  tagline.color.a = 0;
  return canvas;
}

void build_main_menu(SceneBuilder& b) {
  build_backdrop(b);

  GameObject& cam = b.object("MainCam");
  cam.add<Camera>();
  cam.transform().set_position({0, 3, -9});
  cam.transform().look_at({0, 1, 6});

  // The music: the behaviour goes on before the source, so a later copy can keep its source
  // silent before it removes itself.
  GameObject& music = b.object("AudioManager");
  music.set_tag("AudioManager");
  music.add<AudioManager>();
  auto& source = music.add<AudioSource>();
  source.clip = "music";
  source.loop = true;
  source.play_on_awake = true;

  // The menu and its click source on one object: the menu takes the source it finds there.
  GameObject& manager = b.object("MenuManager");
  manager.add<AudioSource>().clip = "click";
  auto& menu = manager.add<mainmenu>();

  MenuCanvas main = build_main_canvas(b);
  GameObject& main_canvas = *main.canvas;
  GameObject& exit_screen = build_exit_screen(b, menu);
  GameObject& reset_dialog = build_reset_dialog(b, menu);
  GameObject& reset_note = build_reset_note(b);
  ModePanel modes = build_mode_panel(b, menu);

  menu.PlayerchoicePanel = modes.panel;
  menu.ExitCanvas = &exit_screen;
  menu.Resetcanvas = &reset_dialog;
  menu.policy_canvas = &reset_note;
  menu.musicbtn = &main.music->object();
  menu.totalscore = main.coins;
  menu.sore1 = modes.coins;
  main.play->bind(menu, "PlayLevel");
  main.music->bind(menu, "musiconoffon");
  main.reset->bind(menu, "yesrest");
  main.exit->bind(menu, "Exitscreen");

  // Rewards and services.
  main.daily->bind(menu, "DailyRewardshow");
  DailyRewardManage& calendar = build_calendar(b, *main.daily);
  menu.DailReward = calendar.panell;
  scenes::build_timed_reward(b, kTimedRewardAt);
  menu.CoinButton = &main.video->object();
  menu.coinstimer = main.video_timer;
  menu.yougot100 = &build_video_popup(b);
  main.video->bind(menu, "videowatching");
  menu.rateuscanvas = &build_rating(b, menu);
  main.rate->bind(menu, "Rateus");
  main.more->bind(menu, "more");
  scenes::build_promo_corner(b, main_canvas, {560, 70});
  // Beside the rating, the other way to tell a friend: the share sheet.
  scenes::build_share_button(b, main_canvas, {330, 70});
  // The platform's back action on the menu asks to leave.
  main_canvas.add<pf::BackAction>().bind(menu, "Exitscreen");

  GameObject& loading_canvas = kit::canvas(b, "LoadingCanvas", 10);
  GameObject& loading_layer = build_loading_layer(b, loading_canvas, main_canvas);
  build_privacy_notice(b, loading_canvas, loading_layer);

  GameObject& intro_root = b.object("Intro");
  auto& video = intro_root.add<PlayVideo>();
  video.mainCanvas = &main_canvas;
  video.Exitscreen = &exit_screen;
  video.LoadingCanvas = &loading_canvas;
  video.MainCam = &cam;
  build_intro(b, intro_root);
}

}  // namespace

PF_SCENE("MainMenu", build_main_menu);
