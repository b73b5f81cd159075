#include "frame/startup.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "platform/media/audio.h"
#include "platform/standins/platform_intents.h"

PF_REGISTER(VideoLogoC) { c.field("startGameAfterSec", &VideoLogoC::startGameAfterSec); }

PF_REGISTER(PlayVideo) {
  c.field("ifVideo", &PlayVideo::ifVideo)
      .field("mainCanvas", &PlayVideo::mainCanvas)
      .field("Exitscreen", &PlayVideo::Exitscreen)
      .field("LoadingCanvas", &PlayVideo::LoadingCanvas)
      .field("MainCam", &PlayVideo::MainCam)
      .shared_field("firstLaunch", &RunState::firstLaunch);
}

PF_REGISTER(PrivacyPolicy) {
  c.field("loadingobj", &PrivacyPolicy::loadingobj)
      .field("LoadingCanvas", &PrivacyPolicy::LoadingCanvas)
      .field("AudioManager", &PrivacyPolicy::AudioManager)
      .field("policySite", &PrivacyPolicy::policySite)
      .op("AcceptPolicy", &PrivacyPolicy::AcceptPolicy)
      .op("Exit", &PrivacyPolicy::Exit)
      .op("OpenLink", &PrivacyPolicy::OpenLink);
}

PF_REGISTER(LoadingOnMainMenu) {
  c.field("loadingslide", &LoadingOnMainMenu::loadingslide)
      .field("loadingBarFiller", &LoadingOnMainMenu::loadingBarFiller)
      .field("loadobj", &LoadingOnMainMenu::loadobj)
      .field("MainCanvas", &LoadingOnMainMenu::MainCanvas)
      .field("Speed", &LoadingOnMainMenu::Speed);
}

namespace {

// Scene references may be left unset; an unset one is skipped.
void set_shown(const pf::ObjRef& obj, bool on) {
  if (obj) obj->set_active(on);
}

}  // namespace

// ---- splash ----

void VideoLogoC::start() { start_sequence(run()); }

pf::Sequence VideoLogoC::run() {
  co_await pf::wait_seconds(startGameAfterSec);
  engine().load_scene("MainMenu");
}

// ---- intro ----

// In awake, so the menu is hidden before anything of the scene has drawn a frame.
void PlayVideo::awake() {
  if (!ifVideo) {
    set_shown(mainCanvas, false);
    set_shown(Exitscreen, false);
    set_shown(LoadingCanvas, true);
    set_shown(MainCam, true);
    return;
  }
  engine().app().set_resolution(1280, 720, true);
  if (RunState::of(engine()).firstLaunch) {
    RunState::of(engine()).firstLaunch = false;
    set_shown(mainCanvas, false);
    set_shown(Exitscreen, false);
    set_shown(LoadingCanvas, false);
    set_shown(MainCam, false);
    start_sequence(reveal());
  } else {
    // Back from another scene: straight to the menu. Deactivating this object also keeps the
    // intro the scene put under it from playing.
    set_shown(MainCam, true);
    set_shown(LoadingCanvas, false);
    set_shown(mainCanvas, true);
    object().set_active(false);
  }
}

pf::Sequence PlayVideo::reveal() {
  co_await pf::wait_seconds(kIntroSeconds);
  set_shown(MainCam, true);
  set_shown(LoadingCanvas, true);
}

// ---- privacy notice ----

void PrivacyPolicy::awake() {
  AudioManager = engine().find_with_tag("AudioManager");
  if (AudioManager)
    if (auto* music = AudioManager->get<pf::AudioSource>()) music->set_volume(0.3f);
  // Only 1 counts as consent; any other saved value keeps the notice up.
  if (keys::PrivacyPolicy.get(engine().prefs()) == 1) show_loading();
}

void PrivacyPolicy::AcceptPolicy() {
  keys::PrivacyPolicy.set(engine().prefs(), 1);
  show_loading();
}

// Declining writes nothing, so the notice comes back at the next start.
void PrivacyPolicy::Exit() { engine().app().quit(); }

void PrivacyPolicy::OpenLink() { engine().package<pf::PlatformIntents>().open_link(policy_link()); }

std::string PrivacyPolicy::policy_link() const {
  std::string site = policySite;
  if (!site.empty() && site.back() == '/') site.pop_back();  // the path brings its own slash
  return site + kPolicyPath;
}

void PrivacyPolicy::show_loading() {
  set_shown(loadingobj, true);
  set_shown(LoadingCanvas, true);
  object().set_active(false);
}

// ---- the menu's loading bar ----

void LoadingOnMainMenu::start() {
  if (loadingslide) loadingslide->set_value(0);
  if (loadingBarFiller) loadingBarFiller->set_fill_amount(0);
  engine().set_time_scale(1);
}

void LoadingOnMainMenu::update() {
  float step = Speed * engine().delta_time();
  if (loadingslide) loadingslide->set_value(loadingslide->value() + step);
  if (!loadingBarFiller) return;
  // The fill is clamped at 1, so steps that overshoot land on exactly 1. Float steps can also
  // fall short by a rounding error (300 steps of 0.2 / 60 sum to just under 1); that counts as
  // full too, or the menu would come a frame late.
  float fill = loadingBarFiller->fill_amount() + step;
  if (fill >= 1 - kFullSlack) fill = 1;
  loadingBarFiller->set_fill_amount(fill);
  if (loadingBarFiller->fill_amount() == 1.0f) {
    set_shown(loadobj, false);
    set_shown(MainCanvas, true);
  }
}
