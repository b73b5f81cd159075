#include "frontend/mainmenu.h"

#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"

PF_REGISTER(mainmenu) {
  c.static_field("choice", &mainmenu::choice)
      .field("PlayerchoicePanel", &mainmenu::PlayerchoicePanel)
      .field("ExitCanvas", &mainmenu::ExitCanvas)
      .field("Resetcanvas", &mainmenu::Resetcanvas)
      .field("policy_canvas", &mainmenu::policy_canvas)
      .field("musicbtn", &mainmenu::musicbtn)
      .field("DailReward", &mainmenu::DailReward)
      .field("totalscore", &mainmenu::totalscore)
      .field("sore1", &mainmenu::sore1)
      .field("sound_touch", &mainmenu::sound_touch)
      .field("audio", &mainmenu::audio)
      .op("Play_ButtonClickSound", &mainmenu::Play_ButtonClickSound)
      .op("PlayLevel", &mainmenu::PlayLevel)
      .op("Player1", &mainmenu::Player1)
      .op("Player2", &mainmenu::Player2)
      .op("musiconoffon", &mainmenu::musiconoffon)
      .op("yesrest", &mainmenu::yesrest)
      .op("Reset", &mainmenu::Reset)
      .op("noreset", &mainmenu::noreset)
      .op("resetpanelopen", &mainmenu::resetpanelopen)
      .op("reset_no", &mainmenu::reset_no)
      .op("Exit_Panel_Open", &mainmenu::Exit_Panel_Open)
      .op("Exit_No", &mainmenu::Exit_No)
      .op("Exitscreen", &mainmenu::Exitscreen)
      .op("DispatcherExitScreen", &mainmenu::DispatcherExitScreen)
      .op("noexit", &mainmenu::noexit)
      .op("DispatcherNoExit", &mainmenu::DispatcherNoExit)
      .op("Exit", &mainmenu::Exit)
      .op("DailyRewardshow", &mainmenu::DailyRewardshow);
}

namespace {

void set_shown(const pf::ObjRef& obj, bool on) {
  if (obj) obj->set_active(on);
}

pf::GameObject* child(const pf::ObjRef& obj, size_t i) {
  if (!obj || i >= obj->children().size()) return nullptr;
  return obj->children()[i];
}

void show_coins(const pf::Ref<pf::Text>& text, int coins) {
  if (text) text->text = std::to_string(coins);
}

}  // namespace

void mainmenu::start() {
  set_shown(PlayerchoicePanel, false);
  engine().set_time_scale(1);
  audio = object().get<pf::AudioSource>();
  if (audio) audio->set_volume(1);
  set_shown(ExitCanvas, false);
}

// The balance follows the store every frame, so coins credited anywhere show at once.
// "WatchYes" is the rewarded-video hand-over; its credit comes with the video coins.
void mainmenu::update() {
  int coins = keys::TotalScore.get(engine().prefs());
  show_coins(totalscore, coins);
  show_coins(sore1, coins);
}

void mainmenu::Play_ButtonClickSound() {
  if (audio) audio->play_one_shot(sound_touch, 0.7f);
}

void mainmenu::PlayLevel() {
  Play_ButtonClickSound();
  set_shown(PlayerchoicePanel, true);
}

void mainmenu::Player1() { choose_mode(0); }
void mainmenu::Player2() { choose_mode(1); }

// The mode is in memory and saved before the garage opens, so it reads both.
void mainmenu::choose_mode(int mode) {
  Play_ButtonClickSound();
  choice = mode;
  engine().load_scene("InAppPurchase");
  keys::mode.set(engine().prefs(), mode);
}

void mainmenu::musiconoffon() {
  auto& prefs = engine().prefs();
  pf::GameObject* on = child(musicbtn, 0);
  pf::GameObject* off = child(musicbtn, 1);
  if (off && off->active_self()) {
    Play_ButtonClickSound();
    keys::Music.set(prefs, 0);
    off->set_active(false);
    if (on) on->set_active(true);
    if (audio) audio->set_enabled(true);
  } else {
    // No click: the source goes silent in the same step.
    keys::Music.set(prefs, 1);
    if (on) on->set_active(false);
    if (off) off->set_active(true);
    if (audio) audio->set_enabled(false);
  }
}

void mainmenu::yesrest() {
  Play_ButtonClickSound();
  set_shown(Resetcanvas, true);
}

void mainmenu::Reset() {
  Play_ButtonClickSound();
  set_shown(Resetcanvas, false);
  set_shown(policy_canvas, true);
  // Coins and unlocked buttons only: level indices, riders and skins stay.
  keys::reset_progress(engine().prefs());
}

void mainmenu::noreset() {
  Play_ButtonClickSound();
  set_shown(Resetcanvas, false);
}

void mainmenu::resetpanelopen() { Play_ButtonClickSound(); }
void mainmenu::reset_no() { Play_ButtonClickSound(); }
void mainmenu::Exit_Panel_Open() { Play_ButtonClickSound(); }
void mainmenu::Exit_No() { Play_ButtonClickSound(); }

void mainmenu::Exitscreen() {
  engine().actions().post([this] { DispatcherExitScreen(); }, this);
}

// The interstitial request before the dialog belongs to the ad manager, which the game does
// not have yet; the dialog shows either way, as it does when no advert is ready.
void mainmenu::DispatcherExitScreen() {
  if (ExitCanvas && ExitCanvas->active_self()) return;
  Play_ButtonClickSound();
  set_shown(ExitCanvas, true);
}

void mainmenu::noexit() {
  engine().actions().post([this] { DispatcherNoExit(); }, this);
}

void mainmenu::DispatcherNoExit() {
  Play_ButtonClickSound();
  set_shown(ExitCanvas, false);
}

void mainmenu::Exit() {
  Play_ButtonClickSound();
  engine().app().quit();
}

void mainmenu::DailyRewardshow() {
  Play_ButtonClickSound();
  set_shown(DailReward, true);
}
