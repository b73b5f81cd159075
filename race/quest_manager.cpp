#include "race/quest_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "frontend/clprogress.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/motorbike.h"
#include "platform/store/settings_store.h"
#include "race/cutscenes.h"
#include "race/level_table.h"
#include "race/quests.h"
#include "race/roster.h"
#include "race/scenery_sets.h"
#include "race/tutorials.h"
#include "riders/ghost.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"
#include "riders/pickups.h"
#include "services/ads_manager.h"
#include "services/analytics.h"

namespace {

void set_on(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}

// An entry of a per-level or per-rider list; null when the index has none or it is unset.
pf::GameObject* at(const std::vector<pf::ObjRef>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

// The first text label among an object's children (or on the object itself).
pf::Text* first_label(pf::GameObject* o) {
  return o ? o->get_in_children<pf::Text>() : nullptr;
}

pf::Animator* first_child_animator(const pf::ObjRef& o) {
  pf::GameObject* c = o ? o->child(0) : nullptr;
  return c ? c->get<pf::Animator>() : nullptr;
}

void reset_race_counters(pf::Engine& e) {
  RunState::of(e).Coins = 0;
  RunState::of(e).Closecall = 0;
}

bool horse_mode(pf::Engine& e) { return RunState::of(e).choice != 0; }

template <class T>
T* on(const pf::ObjRef& o) {
  return o ? o->get<T>() : nullptr;
}

// The one ad manager of the run; none in a scene started without the first scene.
AdsSDKManager* ads(pf::Engine& e) { return e.kept<AdsSDKManager>().get(); }

void show_interstitial(pf::Engine& e) {
  if (AdsSDKManager* a = ads(e)) a->ShowInterstitial();
}

void hide_native(pf::Engine& e) {
  if (AdsSDKManager* a = ads(e)) a->HideNative();
}

}  // namespace

// ---------------------------------------------------------------- level start

void QuestManager::start() {
  auto& prefs = engine().prefs();
  SlidV = engine().find_of_type<SliderValue>();

  dogsactive* dogs = roster();
  if (dogs) {
    if (horse_mode(engine())) {
      Ghostplayer = at(dogs->models, RunState::of(engine()).count);
    } else {
      Ghostplayer = at(dogs->BikeModels, RunState::of(engine()).count);
      set_on(dogs->germanshepherds, false);
    }
  }

  AudioManager = engine().find_with_tag("AudioManager");
  if (AudioManager)
    if (auto* music = AudioManager->get<pf::AudioSource>()) music->set_volume(0.08f);

  CutSceneModelsOff();
  Timeleft = 120;
  KeepTimming = false;
  Gameover = true;
  for (auto& z : ZoneEnemies) set_on(z, false);

  TotalScore = keys::TotalScore.get(prefs);
  ShowScore();

  set_on(CutSceneCam, false);
  questProgress = engine().find_of_type<QuestProgress>();
  set_on(zone1enemies, false);
  set_on(gameOver, false);

  const keys::IntKey& tutorial_key = RunState::of(engine()).choice == 0 ? keys::Tutorial : keys::Tutorial2;
  if (RunState::of(engine()).choice == 0 || RunState::of(engine()).choice == 1) {
    if (tutorial_key.get(prefs) != 0) {
      tutorial = false;
      RunState::of(engine()).TTT = true;
    } else {
      RunState::of(engine()).TTT = false;
      tutorial = true;
    }
  }

  if (tutorial) {
    ControlsOff();
    ControlsOn();
    if (RunState::of(engine()).choice == 0) {
      if (auto* t = object().get<Tutorials>()) t->tutorialOk();
    } else if (auto* t = object().get<TutorialHorse>()) {
      t->tutorialOk();
    }
  } else {
    getQuest(level_key().get(prefs));
  }

  analytics::send_level_event(engine(), analytics::kStartBike, analytics::kStartHorse);
}

// ---------------------------------------------------------------- every frame

void QuestManager::update() {
  if (ColsecallText) ColsecallText->text = std::to_string(RunState::of(engine()).Closecall);
  if (Coins) Coins->text = std::to_string(RunState::of(engine()).Coins);
  if (KeepTimming) Timeleft -= engine().delta_time();
  UpdateLevelTimer(Timeleft);
  if (Timeleft <= 0 && Gameover) {
    Gameover = false;
    KeepTimming = false;
    Timeleft = 0;
    GameOver();
  }
}

std::string QuestManager::timer_text(float totalSeconds) {
  // The frame the time runs out in may leave a sliver below zero; the clock shows 00:00.
  if (!(totalSeconds > 0)) totalSeconds = 0;
  // Beyond a thousand days the minutes would not fit their counter; no level is that long.
  totalSeconds = std::min(totalSeconds, 8.64e7f);
  int minutes = static_cast<int>(std::floor(totalSeconds / 60.0f));
  // Half-way seconds go to the even neighbour (the current rounding mode's nearest).
  int seconds = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
  if (seconds == 60) {
    seconds = 0;
    minutes += 1;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}

void QuestManager::UpdateLevelTimer(float totalSeconds) {
  if (TimerText) TimerText->text = timer_text(totalSeconds);
}

void QuestManager::ShowScore() {
  if (ScoreText) ScoreText->text = std::to_string(TotalScore);
}

void QuestManager::UpdateScore(int scr) {
  // A balance saved near the integer limit stops there rather than wrapping round.
  int64_t sum = static_cast<int64_t>(TotalScore) + scr;
  TotalScore = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  ShowScore();
}

void QuestManager::play_once(const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (auto* source = object().get<pf::AudioSource>()) {
    source->set_enabled(true);
    source->play_one_shot(clip, volume);
  }
}

// The click plays on the manager's source as it is: silent while the start sequence has it off.
void QuestManager::Play_ButtonClickSound() {
  if (sound_touch.empty()) return;
  if (auto* source = object().get<pf::AudioSource>()) source->play_one_shot(sound_touch, 0.7f);
}

// ---------------------------------------------------------------- info box and the start

void QuestManager::showInfoBox(const std::string& statement, int) {
  set_on(infoBox, true);
  if (pf::Text* t = first_label(infoBox.get())) t->text = statement;
  start_sequence(showOk());
}

void QuestManager::showLevelInfoBox(int quest) {
  Quests* q = quests();
  showInfoBox(q ? q->quest : std::string(), quest);
}

pf::Sequence QuestManager::showOk() {
  set_on(infoBoxOk, false);
  co_await pf::wait_seconds(2);
  set_on(infoBoxOk, true);
}

void QuestManager::StartOk() {
  Play_ButtonClickSound();
  show_interstitial(engine());
  engine().set_time_scale(1);
  KeepTimming = true;
  set_on(infoBox, false);
  if (pf::GameObject* p = at(playerList, RunState::of(engine()).count)) p->set_tag("Player");
  Starting();
  miancamon();
}

void QuestManager::Starting() { start_sequence(StartingRoutine()); }

pf::Sequence QuestManager::StartingRoutine() {
  // Each beep plays once at full volume; none stops another.
  auto beep = [this](int i) {
    const std::string& clip = sound[static_cast<size_t>(i)];
    if (clip.empty()) return;
    if (auto* source = object().get<pf::AudioSource>()) source->play_one_shot(clip, 1);
  };
  auto show_count = [this](int i, bool on) {
    if (static_cast<size_t>(i) < StartText.size()) set_on(StartText[static_cast<size_t>(i)], on);
  };
  if (sound.size() < 4) sound.resize(4);

  if (auto* source = object().get<pf::AudioSource>()) source->set_enabled(true);
  set_on(raceimg, true);
  co_await pf::wait_seconds(kStartWaits[0]);
  beep(0);
  show_count(0, true);
  co_await pf::wait_seconds(kStartWaits[1]);
  beep(1);
  show_count(0, false);
  show_count(1, true);
  co_await pf::wait_seconds(kStartWaits[2]);
  beep(2);
  show_count(1, false);
  show_count(2, true);
  co_await pf::wait_seconds(kStartWaits[3]);
  beep(3);
  show_count(2, false);
  show_count(3, true);
  co_await pf::wait_seconds(kStartWaits[4]);
  show_count(3, false);
  if (auto* source = object().get<pf::AudioSource>()) source->set_enabled(false);
  if (pf::Animator* a = first_child_animator(raceimg)) a->set_bool("end", true);
  co_await pf::wait_seconds(kStartWaits[5]);

  if (auto* ghost = on<Ghost>(Ghostplayer)) {
    ghost->playGhostRecording();
    ghost->StartRecording();
  }
  dogsactive* dogs = roster();
  if (horse_mode(engine())) {
    pf::GameObject* rider = engine().find_with_tag("Player");
    if (auto* horse = rider ? rider->get<HorseControll>() : nullptr) {
      horse->set_enabled(true);
      if (horse->HorseSoundWalk) horse->HorseSoundWalk->set_active(true);
    }
  }
  ControlsOn();
  if (auto* horse = dogs ? on<HorseControll>(dogs->germanshepherds) : nullptr) horse->Starting = true;
  AllowEnemy();
  Opendoors();
  if (levels::coin_box_at_start(questId)) set_on(CoinBox, true);
  if (SlidV) SlidV->ChangemaxValue();
}

void QuestManager::Opendoors() {
  auto* sets = object().get<OnoffObjects>();
  if (!sets) return;
  for (size_t i = 0; i < 4 && i < sets->HorseDoors.size(); ++i)
    if (auto* gate = on<CageOpen>(sets->HorseDoors[i])) gate->OpenDoors();
}

// ---------------------------------------------------------------- controls and display

void QuestManager::ControlsOn() {
  engine().actions().post([this] { DispatcherControlsOn(); }, this);
}
void QuestManager::ControlsOff() {
  engine().actions().post([this] { DispatcherControlsOff(); }, this);
}
void QuestManager::hideGUI() {
  engine().actions().post([this] { DipatcherHideGUI(); }, this);
}
void QuestManager::showGUI() {
  engine().actions().post([this] { DispatcherShowGUI(); }, this);
}

void QuestManager::DispatcherControlsOn() {
  set_on(raceimg, false);
  if (pf::Animator* a = first_child_animator(raceimg)) a->set_bool("end", false);
  set_on(CountObjectsPanel, false);
  set_on(CFPP, false);
  if (playermap) playermap->object().set_active(true);
  if (enemymap) enemymap->object().set_active(true);

  dogsactive* dogs = roster();
  if (RunState::of(engine()).choice == 0) {
    set_on(BikePadCanvas, true);
    if (auto* t = object().get<Tutorials>())
      for (auto& o : t->controll)
        if (o) o->set_active(true);
  } else {
    if (auto* t = object().get<TutorialHorse>())
      for (size_t i : {size_t{1}, size_t{5}, size_t{6}})
        if (i < t->controll.size() && t->controll[i]) t->controll[i]->set_active(true);
    set_on(SettingButton, true);
    if (ButtonControl) set_on(LeftRightButton, true);
    else if (auto* swipe = dogs ? on<SwipeManager>(dogs->germanshepherds) : nullptr) swipe->allowSwipe = true;
    set_on(HorseControllsUI, true);
    set_on(CFPP, true);
  }

  set_on(Joystick, false);
  set_on(Healthbar, false);
  set_on(Pause, true);
  set_on(info, false);
  set_on(TimerPanel, true);

  if (levels::coin_box_with_controls(questId)) {
    set_on(CoinBox, true);
    if (levels::coin_target_text(questId)) set_on(CoinNumText, true);
  }
  if (levels::close_call_box(questId)) {
    set_on(ClosecallBox, true);
    if (levels::close_call_bike_image(questId)) set_on(BImage, true);
    if (levels::close_call_horse_image(questId)) set_on(HImage, true);
  }
  miancamon();
}

void QuestManager::DispatcherControlsOff() {
  if (playermap) playermap->object().set_active(false);
  if (enemymap) enemymap->object().set_active(false);
  set_on(LeftRightButton, false);
  set_on(SettingButton, false);
  if (dogsactive* dogs = roster())
    if (auto* swipe = on<SwipeManager>(dogs->germanshepherds)) swipe->allowSwipe = false;
  for (auto* o : {&HorseControllsUI, &BikePadCanvas, &CountObjectsPanel, &CFPP, &Joystick, &TimerPanel,
                  &Healthbar, &Pause, &info, &ClosecallBox, &CoinBox})
    set_on(*o, false);
}

void QuestManager::DipatcherHideGUI() {
  ControlsOff();
  if (dogsactive* dogs = roster()) dogs->disableComponents();
}

void QuestManager::DispatcherShowGUI() {
  ControlsOn();
  if (dogsactive* dogs = roster()) dogs->enableComponents();
}

// ---------------------------------------------------------------- the level table

void QuestManager::getQuest(int id) {
  questId = id;
  Quests* q = quests();
  bool found = q && q->setQuest(id);
  disableEnemies();
  activatingEnemies(id);
  settingPositions(id);

  if (const levels::LevelRow* r = levels::row(id)) {
    levelno = id;
    Timeleft = r->time_limit;
    if (pf::GameObject* model = at(CutsceneModel, id)) model->set_active(true);
    if (auto* cuts = object().get<LevelCutScenes>()) {
      cuts->SetObjectPositions();
      cuts->Level();
    }
    if (r->cleared == levels::Cleared::bikecall) RunState::of(engine()).Bikecall = false;
    if (r->cleared == levels::Cleared::horsecall) RunState::of(engine()).Horsecall = false;
    auto* sets = object().get<OnoffObjects>();
    if (sets) sets->SettingEnv(std::string(r->environment));
    RunState::of(engine()).name = std::string(r->scenery_tag);
    if (sets) sets->SettingHurdle(std::string(r->hurdle_set));
  }

  if (found) {
    target = q->targets;
    Amount = q->Amount;
    showTargets();
  } else {
    if (pf::Text* t = first_label(gameOverPanel.get())) t->text = "Game Completed !";
    play_banner("GameOver_Open");
    start_sequence(GameComplete());
  }
}

pf::Sequence QuestManager::GameComplete() {
  co_await pf::wait_seconds(3);
  set_on(panel, false);
  if (pf::Text* t = first_label(gameOverPanel.get())) t->text = "FROM NOW, ROBOT RULES !";
  co_await pf::wait_seconds(2);
  play_banner("GameOver_Close");
  co_await pf::wait_seconds(2);
  set_on(gameOverPanel, false);
}

// The banner's clips slide it in and out; it is shown from its opening to the end of its close.
void QuestManager::play_banner(const char* clip) {
  if (!gameOverPanel) return;
  gameOverPanel->set_active(true);
  if (auto* anim = gameOverPanel->get<pf::Animation>()) anim->play(clip);
}

// The current rider's guidance arrow goes (also when a rider reaches a guidance trigger).
void QuestManager::disableArrow() {
  if (pf::GameObject* a = at(arrow, RunState::of(engine()).count)) a->set_active(false);
}

void QuestManager::disableEnemies() {
  for (auto& z : ZoneEnemies) set_on(z, false);
  disableArrow();
}

void QuestManager::activatingEnemies(int quest) {
  if (pf::GameObject* z = at(ZoneEnemies, quest)) z->set_active(true);
}

void QuestManager::settingPositions(int quest) {
  disableArrow();
  pf::GameObject* start_point = at(zonePositions, quest);
  if (!start_point) return;
  pf::GameObject* rider = nullptr;
  if (RunState::of(engine()).choice == 1) rider = at(players, RunState::of(engine()).count);
  else if (RunState::of(engine()).choice == 0) rider = at(Bikes, RunState::of(engine()).count);
  if (!rider) return;
  rider->transform().set_position(start_point->transform().position());
  rider->transform().set_rotation(start_point->transform().rotation());
}

void QuestManager::CutSceneModelsOff() {
  for (auto& m : CutsceneModel) set_on(m, false);
}

void QuestManager::AllowEnemy() {
  pf::GameObject* group = at(ZoneEnemies, levelno);
  auto rider = [group](int k) { return group ? group->child(static_cast<size_t>(k)) : nullptr; };
  auto patrol = [&](int k) {
    if (pf::GameObject* o = rider(k))
      if (auto* p = o->get<patrolling>()) p->set_enabled(true);
  };
  auto ride = [&](int k) {
    if (pf::GameObject* o = rider(k))
      if (auto* p = o->get<BikeAi>()) p->set_enabled(true);
  };
  if (levelno == 0 || levelno == 5 || (levelno >= 10 && levelno <= 39)) {
    patrol(0);
    ride(0);
  } else if (levelno == 1 || levelno == 2 || levelno == 4) {
    patrol(0);
    patrol(1);
    patrol(0);
    ride(0);
  } else if (levelno == 3) {
    patrol(0);
    patrol(1);
    patrol(2);
  } else if (levelno >= 6 && levelno <= 9) {
    ride(0);
    ride(1);
    patrol(0);
    ride(0);
  }
}

void QuestManager::showTargets() {
  for (auto& icon : animals) {
    if (!icon) continue;
    for (size_t t = 0; t < target.size(); ++t) {
      if (icon->name() != target[t]) continue;
      icon->set_active(true);
      pf::Vec3 p = icon->transform().local_position();
      icon->transform().set_local_position({p.x, pivotPoint - kTargetRowStep, 0});
      pivotPoint -= kTargetRowStep;
      if (pf::Text* label = first_label(icon.get()))
        label->text = t < Amount.size() ? std::to_string(Amount[t]) : "0";
    }
  }
}

void QuestManager::count_target(const std::string& targetName) {
  for (size_t i = 0; i < target.size() && i < Amount.size(); ++i) {
    if (target[i] != targetName || Amount[i] <= 0) continue;
    Amount[i] -= 1;
    for (auto& icon : animals) {
      if (!icon || icon->name() != targetName) continue;
      if (pf::Text* label = first_label(icon.get())) label->text = std::to_string(Amount[i]);
      break;
    }
  }
}

void QuestManager::targetKilled(pf::GameObject* deadtarget) {
  if (deadtarget) count_target(deadtarget->name());
}
void QuestManager::reached(const std::string& targetName) { count_target(targetName); }
void QuestManager::consumed(const std::string& targetName) { count_target(targetName); }

// ---------------------------------------------------------------- success and game over

void QuestManager::end_of_race_bike_part() {
  dogsactive* dogs = roster();
  pf::GameObject* bike = dogs ? at(dogs->BikeModels, RunState::of(engine()).count) : nullptr;
  pf::GameObject* body = bike ? bike->child(0) : nullptr;
  if (pf::GameObject* part = body ? body->child(2) : nullptr) part->set_active(false);
}

void QuestManager::horse_walk_sound(bool audible) {
  dogsactive* dogs = roster();
  auto* horse = dogs ? on<HorseControll>(dogs->germanshepherds) : nullptr;
  if (horse && horse->HorseSoundWalk) horse->HorseSoundWalk->set_active(audible);
}

void QuestManager::bike_sound(bool audible) {
  if (auto* source = on<pf::AudioSource>(bikevol)) source->set_enabled(audible);
}

void QuestManager::questSuccessfull() {
  ControlsOff();
  KeepTimming = false;
  if (auto* fade = object().get<Fadeinout>()) fade->Enter();
  start_sequence(QuestSuccessRoutine());
  disableArrow();
}

pf::Sequence QuestManager::QuestSuccessRoutine() {
  auto replay = [this] {
    if (auto* ghost = on<Ghost>(Ghostplayer)) {
      ghost->StopRecordingGhost();
      ghost->SaveGhostToFile();
      ghost->playGhostRecording();
    }
  };
  if (horse_mode(engine())) {
    replay();
    switchcamhorse();
    start_sequence(waitforcameraswitchhorse());
  } else {
    if (auto* fade = object().get<Fadeinout>()) fade->Enter();
    replay();
    switchcam();
    start_sequence(waitforcameraswitch());
  }
  // The race camera now follows the replay of the race just run.
  if (pf::GameObject* ghost_model = engine().find_with_tag("Ghost")) {
    if (horse_mode(engine())) {
      if (auto* cam = on<pf::VehicleFollowCamera>(MainCam)) cam->target = ghost_model;
    } else if (auto* cam = on<pf::MotorbikeFollowCamera>(MainCam)) {
      cam->target = ghost_model;
      cam->rider = nullptr;
    }
  }
  co_await pf::wait_seconds(3);

  showSuccessBox();
  if (horse_mode(engine())) horse_walk_sound(false);
  else end_of_race_bike_part();
  celebrationparticlefun(RunState::of(engine()).name);
  co_await pf::wait_seconds(0.01);

  play_once(successSound, 1);
  hideGUI();
  co_await pf::wait_seconds(0.001);

  analytics::send_level_event(engine(), analytics::kSuccessBike, analytics::kSuccessHorse);
}

void QuestManager::celebrationparticlefun(const std::string& scenery) {
  int i = scenery == "city" ? 0 : scenery == "jungle" ? 1 : scenery == "sand" ? 2 : scenery == "snow" ? 3 : -1;
  if (pf::GameObject* p = at(celebrationparticle, i)) p->set_active(true);
}

void QuestManager::switchcam() {
  dogsactive* dogs = roster();
  if (pf::GameObject* bike = dogs ? at(dogs->BikeModels, RunState::of(engine()).count) : nullptr)
    bike->transform().set_position({0, 0, 0});
  if (auto* cam = on<pf::MotorbikeFollowCamera>(MainCam)) {
    auto views = celebration::bike_views(engine());
    cam->views.assign(views.begin(), views.end());
  }
}

pf::Sequence QuestManager::waitforcameraswitch() {
  for (int i = 0; i < kViewSwitches; ++i) {
    co_await pf::wait_seconds(kViewSwitchEvery);
    if (auto* cam = on<pf::MotorbikeFollowCamera>(MainCam)) cam->switch_view();
  }
}

void QuestManager::switchcamhorse() {
  dogsactive* dogs = roster();
  if (pf::GameObject* model = dogs ? at(dogs->models, RunState::of(engine()).count) : nullptr)
    model->transform().set_position({0, 0, 0});
  if (auto* cam = on<pf::VehicleFollowCamera>(MainCam)) {
    auto views = celebration::horse_views(engine());
    cam->views.assign(views.begin(), views.end());
    // The follow camera's hero carries the views the scene reads.
    if (auto* script = on<CameraScript>(cam->target)) script->cameraSwitchView.assign(views.begin(), views.end());
  }
}

pf::Sequence QuestManager::waitforcameraswitchhorse() {
  for (int i = 0; i < kViewSwitches; ++i) {
    co_await pf::wait_seconds(kViewSwitchEvery);
    if (auto* cam = on<pf::VehicleFollowCamera>(MainCam)) cam->switch_view();
  }
}

void QuestManager::miancamon() { start_sequence(miancamonRoutine()); }

pf::Sequence QuestManager::miancamonRoutine() {
  co_await pf::wait_seconds(0.1);
  if (RunState::of(engine()).choice != 1) co_return;
  auto* cam = on<pf::VehicleFollowCamera>(MainCam);
  if (!cam) co_return;
  cam->set_enabled(false);
  co_await pf::wait_seconds(0.01);
  if (cam = on<pf::VehicleFollowCamera>(MainCam); cam) cam->set_enabled(true);
}

void QuestManager::GameOver() {
  if (horse_mode(engine())) horse_walk_sound(false);
  else end_of_race_bike_part();
  if (allowGameOver) {
    allowGameOver = false;
    ControlsOff();
    set_on(Joystick, false);
    play_once(failureSound, 1);
    invoke("showGameOver", 3);
  }
  analytics::send_level_event(engine(), analytics::kFailedBike, analytics::kFailedHorse);
}

void QuestManager::showGameOver() {
  engine().set_time_scale(0.001f);
  set_on(gameOver, true);
  ControlsOff();
}

void QuestManager::showSuccessBox() {
  ControlsOff();
  set_on(successBox, true);
}

// ---------------------------------------------------------------- progression

void QuestManager::startNext() {
  Play_ButtonClickSound();
  questProgression();
}

void QuestManager::SkipLevel() { questProgression(); }

void QuestManager::questProgression() {
  auto& prefs = engine().prefs();
  for (auto& icon : animals) {
    if (!icon) continue;
    icon->set_active(false);
    if (pf::Text* label = first_label(icon.get())) label->text.clear();
  }
  if (RunState::of(engine()).choice != 0) RunState::of(engine()).M = levelno - 5;
  const keys::IntKey& key = level_key();
  if (auto* progress = object().get<CLProgress>()) progress->updateLevel();
  questId += 1;
  key.set(prefs, questId);
  UpdateScore(100);
  keys::TotalScore.add(prefs, 100);
  engine().load_scene(levels::leads_to_garage(questId) ? "InAppPurchase" : "CrazyLevelScene");
}

// ---------------------------------------------------------------- the finish judgement

void QuestManager::Check() {
  if (Positions.empty() || Positions.front() != "Player") {
    reset_race_counters(engine());
    GameOver();
    return;
  }
  if (levels::needs_pickups(questId)) {
    if (RunState::of(engine()).Coins > 2 || RunState::of(engine()).Closecall > 2)
      questSuccessfull();
    else
      GameOver();
  } else {
    count_target("Success");  // what targetKilled counts for an object named "Success"
    questSuccessfull();
  }
  reset_race_counters(engine());
}

// ---------------------------------------------------------------- panels

void QuestManager::PauseMenu() {
  engine().actions().post([this] { DispatcherPauseMenu(); }, this);
}
void QuestManager::Resume() {
  engine().actions().post([this] { DispatcherResume(); }, this);
}

void QuestManager::DispatcherPauseMenu() {
  if (showWindow || engine().time_scale() == 0) {
    showWindow = false;
    engine().set_time_scale(1);
    pause = false;
    set_on(pauseWindow, false);
    bike_sound(true);
    hide_native(engine());
    ControlsOn();
  } else {
    engine().set_time_scale(0);
    if (horse_mode(engine())) horse_walk_sound(false);
    else bike_sound(false);
    showWindow = true;
    pause = true;
    set_on(pauseWindow, true);
    ControlsOff();
  }
}

void QuestManager::DispatcherResume() {
  Play_ButtonClickSound();
  if (horse_mode(engine())) horse_walk_sound(true);
  else bike_sound(true);
  showWindow = false;
  engine().set_time_scale(1);
  pause = false;
  set_on(pauseWindow, false);
  ControlsOn();
  if (levels::coin_box_at_start(questId)) set_on(CoinBox, true);
  hide_native(engine());
}

void QuestManager::OpenInfoPanel() {
  engine().set_time_scale(0);
  ControlsOff();
  set_on(questInfoPanel, true);
  if (pf::Text* t = first_label(questInfoPanel.get()))
    if (Quests* q = quests()) t->text = q->quest;
}

void QuestManager::CloseInfoPanel() {
  engine().set_time_scale(1);
  ControlsOn();
  set_on(questInfoPanel, false);
}

void QuestManager::Setting() {
  set_on(EasyControlButton, true);
  set_on(SwipeControlButton, true);
}

void QuestManager::EasyControl() {
  ButtonControl = true;
  set_on(EasyControlButton, false);
  set_on(SwipeControlButton, false);
  set_on(LeftRightButton, true);
}

void QuestManager::SwipeControl() {
  ButtonControl = false;
  set_on(EasyControlButton, false);
  set_on(SwipeControlButton, false);
  set_on(LeftRightButton, false);
  if (dogsactive* dogs = roster())
    if (auto* swipe = on<SwipeManager>(dogs->germanshepherds)) swipe->allowSwipe = true;
}

void QuestManager::coin2x() {
  if (AdsSDKManager* a = ads(engine()))
    a->ShowRewardedAd([self = pf::Ref<QuestManager>(this)] {
      if (self) self->coin2xclicked();
    });
}

void QuestManager::coin2xclicked() {
  if (coin2x_paid_) return;
  coin2x_paid_ = true;
  set_on(coin2xbtn, false);
  set_on(yougotonlevelsuccess, false);
  set_on(yougotcoin2x, true);
  keys::TotalScore.add(engine().prefs(), 100);
}

void QuestManager::hideSuccessStartNext() {
  show_interstitial(engine());
  hide_native(engine());
  engine().set_time_scale(1);
  set_on(successBox, false);
  set_on(rateBox, false);
  startNext();
}

void QuestManager::HomeSuccess() {
  level_key().set(engine().prefs(), questId);
  if (player) engine().destroy(player.get());
  startNext();
  engine().load_scene("MainMenu");
  hide_native(engine());
}

void QuestManager::Restart() {
  Play_ButtonClickSound();
  show_interstitial(engine());
  hide_native(engine());
  reset_race_counters(engine());
  if (pf::GameObject* p = at(playerList, RunState::of(engine()).count)) engine().destroy(p);
  engine().load_scene("Loading");
}

void QuestManager::Home() {
  Play_ButtonClickSound();
  reset_race_counters(engine());
  level_key().set(engine().prefs(), questId);
  if (player) engine().destroy(player.get());
  engine().load_scene("MainMenu");
  hide_native(engine());
}

void QuestManager::SkipNo() {
  Play_ButtonClickSound();
  set_on(SkipWindow, false);
  set_on(gameOver, true);
}

void QuestManager::Revive() {
  Play_ButtonClickSound();
  if (pf::GameObject* p = at(playerList, RunState::of(engine()).count))
    if (auto* status = p->get<pf::CharacterStatus>()) status->revive();
  set_on(gameOver, false);
}

void QuestManager::RateUs() {
  Play_ButtonClickSound();
  engine().app().open_url("market://details?id=" + engine().app().identifier());
  set_on(rateBox, false);
  engine().set_time_scale(1);
}

void QuestManager::RateUsOnFailed() { RateUs(); }

void QuestManager::ResumeRateus() {
  Play_ButtonClickSound();
  set_on(rateBox, false);
  engine().set_time_scale(1);
}

void QuestManager::NotifyPanelOff() { start_sequence(notifyOff()); }

pf::Sequence QuestManager::notifyOff() {
  co_await pf::wait_seconds(0);
  set_on(NotifyPanel, false);
  if (NotifyText) NotifyText->text.clear();
}

// ---------------------------------------------------------------- helpers

const keys::IntKey& QuestManager::level_key() const { return horse_mode(engine()) ? keys::Quest1 : keys::Quest; }

dogsactive* QuestManager::roster() const { return object().get<dogsactive>(); }

Quests* QuestManager::quests() const { return object().get<Quests>(); }

PF_REGISTER(QuestManager) {
  c.field("Ghostplayer", &QuestManager::Ghostplayer)
      .field("sound", &QuestManager::sound)
      .field("raceimg", &QuestManager::raceimg)
      .field("playermap", &QuestManager::playermap)
      .field("enemymap", &QuestManager::enemymap)
      .field("pauseWindow", &QuestManager::pauseWindow)
      .field("infoBox", &QuestManager::infoBox)
      .field("infoBoxOk", &QuestManager::infoBoxOk)
      .field("successBox", &QuestManager::successBox)
      .field("gameOver", &QuestManager::gameOver)
      .field("rateBox", &QuestManager::rateBox)
      .field("questInfoPanel", &QuestManager::questInfoPanel)
      .field("SkipWindow", &QuestManager::SkipWindow)
      .field("gameOverPanel", &QuestManager::gameOverPanel)
      .field("playerList", &QuestManager::playerList)
      .field("player", &QuestManager::player)
      .field("ZoneEnemies", &QuestManager::ZoneEnemies)
      .field("zonePositions", &QuestManager::zonePositions)
      .field("players", &QuestManager::players)
      .field("Bikes", &QuestManager::Bikes)
      .field("arrow", &QuestManager::arrow)
      .field("CFPP", &QuestManager::CFPP)
      .field("CutSceneCam", &QuestManager::CutSceneCam)
      .field("zone1enemies", &QuestManager::zone1enemies)
      .field("target", &QuestManager::target)
      .field("Amount", &QuestManager::Amount)
      .field("animals", &QuestManager::animals)
      .field("questProgress", &QuestManager::questProgress)
      .field("successSound", &QuestManager::successSound)
      .field("failureSound", &QuestManager::failureSound)
      .field("Joystick", &QuestManager::Joystick)
      .field("Healthbar", &QuestManager::Healthbar)
      .field("Pause", &QuestManager::Pause)
      .field("info", &QuestManager::info)
      .field("TimerPanel", &QuestManager::TimerPanel)
      .field("CountObjectsPanel", &QuestManager::CountObjectsPanel)
      .field("ScoreText", &QuestManager::ScoreText)
      .field("TimerText", &QuestManager::TimerText)
      .field("MainCam", &QuestManager::MainCam)
      .field("CutsceneModel", &QuestManager::CutsceneModel)
      .field("StartText", &QuestManager::StartText)
      .field("BikePadCanvas", &QuestManager::BikePadCanvas)
      .field("HorseControllsUI", &QuestManager::HorseControllsUI)
      .field("EasyControlButton", &QuestManager::EasyControlButton)
      .field("SwipeControlButton", &QuestManager::SwipeControlButton)
      .field("SettingButton", &QuestManager::SettingButton)
      .field("LeftRightButton", &QuestManager::LeftRightButton)
      .field("AudioManager", &QuestManager::AudioManager)
      .field("celebrationparticle", &QuestManager::celebrationparticle)
      .field("sound_touch", &QuestManager::sound_touch)
      .field("Coins", &QuestManager::Coins)
      .field("CoinNumText", &QuestManager::CoinNumText)
      .field("CoinBox", &QuestManager::CoinBox)
      .field("ColsecallText", &QuestManager::ColsecallText)
      .field("ClosecallBox", &QuestManager::ClosecallBox)
      .field("HImage", &QuestManager::HImage)
      .field("BImage", &QuestManager::BImage)
      .field("SlidV", &QuestManager::SlidV)
      .field("bikevol", &QuestManager::bikevol)
      .field("coin2xbtn", &QuestManager::coin2xbtn)
      .field("yougotcoin2x", &QuestManager::yougotcoin2x)
      .field("yougotonlevelsuccess", &QuestManager::yougotonlevelsuccess)
      .field("NotifyPanel", &QuestManager::NotifyPanel)
      .field("NotifyText", &QuestManager::NotifyText)
      .field("panel", &QuestManager::panel)
      .field("questId", &QuestManager::questId)
      .field("levelno", &QuestManager::levelno)
      .field("Timeleft", &QuestManager::Timeleft)
      .field("KeepTimming", &QuestManager::KeepTimming)
      .field("Gameover", &QuestManager::Gameover)
      .field("allowGameOver", &QuestManager::allowGameOver)
      .field("tutorial", &QuestManager::tutorial)
      .field("TotalScore", &QuestManager::TotalScore)
      .field("showWindow", &QuestManager::showWindow)
      .field("pause", &QuestManager::pause)
      .field("ButtonControl", &QuestManager::ButtonControl)
      .field("Positions", &QuestManager::Positions)
      .field("pivotPoint", &QuestManager::pivotPoint)
      .shared_field("TTT", &RunState::TTT)
      .shared_field("name", &RunState::name)
      .shared_field("M", &RunState::M);
  c.op("setQuestID", &QuestManager::setQuestID)
      .op("showInfoBox", &QuestManager::showLevelInfoBox)
      .op("StartOk", &QuestManager::StartOk)
      .op("Starting", &QuestManager::Starting)
      .op("ControlsOn", &QuestManager::ControlsOn)
      .op("ControlsOff", &QuestManager::ControlsOff)
      .op("DispatcherControlsOn", &QuestManager::DispatcherControlsOn)
      .op("DispatcherControlsOff", &QuestManager::DispatcherControlsOff)
      .op("hideGUI", &QuestManager::hideGUI)
      .op("showGUI", &QuestManager::showGUI)
      .op("DipatcherHideGUI", &QuestManager::DipatcherHideGUI)
      .op("DispatcherShowGUI", &QuestManager::DispatcherShowGUI)
      .op("ShowScore", &QuestManager::ShowScore)
      .op("UpdateScore", &QuestManager::UpdateScore)
      .op("Play_ButtonClickSound", &QuestManager::Play_ButtonClickSound)
      .op("getQuest", &QuestManager::getQuest)
      .op("disableEnemies", &QuestManager::disableEnemies)
      .op("disableArrow", &QuestManager::disableArrow)
      .op("activatingEnemies", &QuestManager::activatingEnemies)
      .op("settingPositions", &QuestManager::settingPositions)
      .op("CutSceneModelsOff", &QuestManager::CutSceneModelsOff)
      .op("AllowEnemy", &QuestManager::AllowEnemy)
      .op("showTargets", &QuestManager::showTargets)
      .op("questSuccessfull", &QuestManager::questSuccessfull)
      .op("GameOver", &QuestManager::GameOver)
      .op("showGameOver", &QuestManager::showGameOver)
      .op("showSuccessBox", &QuestManager::showSuccessBox)
      .op("startNext", &QuestManager::startNext)
      .op("SkipLevel", &QuestManager::SkipLevel)
      .op("questProgression", &QuestManager::questProgression)
      .op("Check", &QuestManager::Check)
      .op("Opendoors", &QuestManager::Opendoors)
      .op("switchcam", &QuestManager::switchcam)
      .op("switchcamhorse", &QuestManager::switchcamhorse)
      .op("miancamon", &QuestManager::miancamon)
      .op("cameraonoff", &QuestManager::cameraonoff)
      .op("PauseMenu", &QuestManager::PauseMenu)
      .op("Resume", &QuestManager::Resume)
      .op("DispatcherPauseMenu", &QuestManager::DispatcherPauseMenu)
      .op("DispatcherResume", &QuestManager::DispatcherResume)
      .op("OpenInfoPanel", &QuestManager::OpenInfoPanel)
      .op("CloseInfoPanel", &QuestManager::CloseInfoPanel)
      .op("Setting", &QuestManager::Setting)
      .op("EasyControl", &QuestManager::EasyControl)
      .op("SwipeControl", &QuestManager::SwipeControl)
      .op("coin2x", &QuestManager::coin2x)
      .op("coin2xclicked", &QuestManager::coin2xclicked)
      .op("hideSuccessStartNext", &QuestManager::hideSuccessStartNext)
      .op("HomeSuccess", &QuestManager::HomeSuccess)
      .op("Restart", &QuestManager::Restart)
      .op("Home", &QuestManager::Home)
      .op("SkipNo", &QuestManager::SkipNo)
      .op("Revive", &QuestManager::Revive)
      .op("RateUs", &QuestManager::RateUs)
      .op("RateUsOnFailed", &QuestManager::RateUsOnFailed)
      .op("ResumeRateus", &QuestManager::ResumeRateus)
      .op("NotifyPanelOff", &QuestManager::NotifyPanelOff);
}
