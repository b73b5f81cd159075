#include "frontend/mainmenu.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"
#include "services/ads_manager.h"
#include "services/links.h"

PF_REGISTER(mainmenu) {
  c.shared_field("choice", &RunState::choice)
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
      .field("CoinButton", &mainmenu::CoinButton)
      .field("coinstimer", &mainmenu::coinstimer)
      .field("yougot100", &mainmenu::yougot100)
      .field("rateuscanvas", &mainmenu::rateuscanvas)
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
      .op("DailyRewardshow", &mainmenu::DailyRewardshow)
      .op("videowatching", &mainmenu::videowatching)
      .op("coinAdded", &mainmenu::coinAdded)
      .op("CoinSystem", &mainmenu::CoinSystem)
      .op("StopWatchVideo", &mainmenu::StopWatchVideo)
      .op("Rateus", &mainmenu::Rateus)
      .op("norateus", &mainmenu::norateus)
      .op("more", &mainmenu::more);
}

namespace {

void set_shown(const pf::ObjRef& obj, bool on) {
  if (obj) obj->set_active(on);
}

pf::GameObject* child(const pf::ObjRef& obj, size_t i) {
  if (!obj || i >= obj->children().size()) return nullptr;
  return obj->children()[i];
}

constexpr int kCoinsPerVideo = 100;

}  // namespace

// The menu's side of the coin videos: 100 coins a video, the payment shown in sore1 and then
// totalscore, both refreshed every frame.
rewards::CoinScreen mainmenu::coin_screen() {
  rewards::CoinScreen s;
  s.coins_per_video = kCoinsPerVideo;
  s.coinstimer = coinstimer;
  s.CoinButton = CoinButton;
  s.payment_texts = {sore1, totalscore};
  s.balance_texts = {totalscore, sore1};
  s.nexttade = &RunState::of(engine()).menuNexttade;
  return s;
}

void mainmenu::start() {
  set_shown(PlayerchoicePanel, false);
  engine().set_time_scale(1);
  audio = object().get<pf::AudioSource>();
  if (audio) audio->set_volume(1);
  set_shown(ExitCanvas, false);
}

// A rewarded video handed over through "WatchYes" is paid here, once, whatever set the flag;
// then the wait's display, then the balance, which follows the store so that coins credited
// anywhere show at once.
void mainmenu::update() {
  rewards::CoinScreen screen = coin_screen();
  rewards::coin_video_frame(engine(), screen);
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
  RunState::of(engine()).choice = mode;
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

// The dialog shows whether or not an interstitial was ready; one already open asks for no
// second advert.
void mainmenu::DispatcherExitScreen() {
  if (ExitCanvas && ExitCanvas->active_self()) return;
  Play_ButtonClickSound();
  if (engine().kept<AdsSDKManager>()) engine().kept<AdsSDKManager>()->ShowInterstitial();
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

// ---- coin videos ----

// Nothing happens when no rewarded video can be shown.
void mainmenu::videowatching() {
  rewards::request_coin_video(engine(), [self = pf::Ref<mainmenu>(this)] {
    if (self) self->coinAdded();
  });
}

void mainmenu::coinAdded() {
  keys::WatchYes.set(engine().prefs(), 1);
  set_shown(yougot100, true);
}

void mainmenu::CoinSystem() {
  rewards::CoinScreen screen = coin_screen();
  rewards::CoinSystem(engine(), screen);
}

void mainmenu::StopWatchVideo() {
  rewards::CoinScreen screen = coin_screen();
  rewards::StopWatchVideo(engine(), screen);
}

// ---- rating and the maker's games ----

void mainmenu::Rateus() {
  if (engine().kept<AdsSDKManager>()) engine().kept<AdsSDKManager>()->HideNative();
  Play_ButtonClickSound();
  set_shown(rateuscanvas, true);
}

void mainmenu::norateus() {
  Play_ButtonClickSound();
  set_shown(rateuscanvas, false);
}

void mainmenu::more() {
  Play_ButtonClickSound();
  links::open(engine(), links::more_games_link());
}
