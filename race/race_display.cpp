#include "race/race_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/standins/action_kit.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "race/roster.h"
#include "race/tutorials.h"
#include "riders/horse_control.h"

// ---------------------------------------------------------------- the race's figures

void RaceDisplay::show_counters() {
  const RunState& run = RunState::of(engine());
  flourish_gain(std::exchange(calls_seen_, run.Closecall), run.Closecall, ColsecallText);
  flourish_gain(std::exchange(coins_seen_, run.Coins), run.Coins, Coins);
  if (ColsecallText) ColsecallText->text = std::to_string(RunState::of(engine()).Closecall);
  if (Coins) Coins->text = std::to_string(RunState::of(engine()).Coins);
  // Pickups pay into the saved balance as they happen; the balance shown follows it, as on
  // the menus, rather than staying at what the level started with.
  if (engine().has_prefs()) {
    TotalScore = keys::TotalScore.get(engine().prefs());
    ShowScore();
  }
}

void RaceDisplay::flourish_gain(int before, int now, const pf::Ref<pf::Text>& counter) {
  if (now <= before || !flourish || !flourish->shown()) return;
  pf::GameObject* rider = at(qm_.lineup.playerList, RunState::of(engine()).count);
  if (!rider) return;
  // Just over the rider's head, where the pickup met it.
  std::optional<pf::Vec2> at = pf::screen_point(engine(), rider->transform().position() + pf::Vec3{0, 2.2f, 0});
  if (!at) return;
  flourish->rise("+" + std::to_string(now - before), *at);
  const pf::Text* to = counter && counter->shown() ? counter.get() : ScoreText.get();
  if (to && to->shown()) {
    pf::Rect r = to->screen_rect();
    flourish->fly(*at, {r.x + r.w / 2, r.y + r.h / 2});
  }
}

std::string RaceDisplay::timer_text(float totalSeconds) {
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

void RaceDisplay::UpdateLevelTimer(float totalSeconds) {
  if (TimerText) TimerText->text = timer_text(totalSeconds);
}

void RaceDisplay::ShowScore() {
  if (ScoreText) ScoreText->text = std::to_string(TotalScore);
}

void RaceDisplay::UpdateScore(int scr) {
  // A balance saved near the integer limit stops there rather than wrapping round.
  int64_t sum = static_cast<int64_t>(TotalScore) + scr;
  TotalScore = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  ShowScore();
}

// The click plays on the manager's source as it is: silent while the start sequence has it off.
void RaceDisplay::Play_ButtonClickSound() {
  if (sound_touch.empty()) return;
  if (auto* source = object().get<pf::AudioSource>()) source->play_one_shot(sound_touch, 0.7f);
}

// ---------------------------------------------------------------- controls and display

void RaceDisplay::ControlsOn() {
  post([this] { DispatcherControlsOn(); });
}
void RaceDisplay::ControlsOff() {
  post([this] { DispatcherControlsOff(); });
}
void RaceDisplay::hideGUI() {
  post([this] { DipatcherHideGUI(); });
}
void RaceDisplay::showGUI() {
  post([this] { DispatcherShowGUI(); });
}

void RaceDisplay::DispatcherControlsOn() {
  const pf::ObjRef& banner = qm_.rules.raceimg;
  set_on(banner, false);
  if (pf::Animator* a = first_child_animator(banner)) a->set_bool("end", false);
  set_on(CountObjectsPanel, false);
  set_on(CFPP, false);
  if (playermap) playermap->object().set_active(true);
  if (enemymap) enemymap->object().set_active(true);

  dogsactive* dogs = qm_.roster();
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

  const int level = qm_.rules.questId;
  if (levels::coin_box_with_controls(level)) {
    set_on(CoinBox, true);
    if (levels::coin_target_text(level)) set_on(CoinNumText, true);
  }
  if (levels::close_call_box(level)) {
    set_on(ClosecallBox, true);
    if (levels::close_call_bike_image(level)) set_on(BImage, true);
    if (levels::close_call_horse_image(level)) set_on(HImage, true);
  }
  qm_.cameras.miancamon();
}

void RaceDisplay::DispatcherControlsOff() {
  if (playermap) playermap->object().set_active(false);
  if (enemymap) enemymap->object().set_active(false);
  set_on(LeftRightButton, false);
  set_on(SettingButton, false);
  if (dogsactive* dogs = qm_.roster())
    if (auto* swipe = on<SwipeManager>(dogs->germanshepherds)) swipe->allowSwipe = false;
  for (auto* o : {&HorseControllsUI, &BikePadCanvas, &CountObjectsPanel, &CFPP, &Joystick, &TimerPanel,
                  &Healthbar, &Pause, &info, &ClosecallBox, &CoinBox})
    set_on(*o, false);
}

void RaceDisplay::DipatcherHideGUI() {
  ControlsOff();
  if (dogsactive* dogs = qm_.roster()) dogs->disableComponents();
}

void RaceDisplay::DispatcherShowGUI() {
  ControlsOn();
  if (dogsactive* dogs = qm_.roster()) dogs->enableComponents();
}

// ---------------------------------------------------------------- the info box and the targets

void RaceDisplay::showInfoBox(const std::string& statement, int) {
  set_on(infoBox, true);
  if (pf::Text* t = first_label(infoBox.get())) t->text = statement;
  start_sequence(showOk());
}

void RaceDisplay::showLevelInfoBox(int quest) {
  Quests* q = qm_.quests();
  showInfoBox(q ? q->quest : std::string(), quest);
}

pf::Sequence RaceDisplay::showOk() {
  set_on(infoBoxOk, false);
  co_await pf::wait_seconds(2);
  set_on(infoBoxOk, true);
}

void RaceDisplay::showTargets() {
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

void RaceDisplay::clear_targets() {
  for (auto& icon : animals) {
    if (!icon) continue;
    icon->set_active(false);
    if (pf::Text* label = first_label(icon.get())) label->text.clear();
  }
}

void RaceDisplay::count_target(const std::string& targetName) {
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

void RaceDisplay::targetKilled(pf::GameObject* deadtarget) {
  if (deadtarget) count_target(deadtarget->name());
}
void RaceDisplay::reached(const std::string& targetName) { count_target(targetName); }
void RaceDisplay::consumed(const std::string& targetName) { count_target(targetName); }

// ---------------------------------------------------------------- the outcome's panels

void RaceDisplay::showSuccessBox() {
  ControlsOff();
  set_on(successBox, true);
}

void RaceDisplay::showGameOver() {
  engine().set_time_scale(0.001f);
  set_on(gameOver, true);
  ControlsOff();
}

void RaceDisplay::show_game_completed() {
  if (pf::Text* t = first_label(gameOverPanel.get())) t->text = "Game Completed !";
  play_banner("GameOver_Open");
  start_sequence(GameComplete());
}

pf::Sequence RaceDisplay::GameComplete() {
  co_await pf::wait_seconds(3);
  set_on(panel, false);
  if (pf::Text* t = first_label(gameOverPanel.get())) t->text = "FROM NOW, ROBOT RULES !";
  co_await pf::wait_seconds(2);
  play_banner("GameOver_Close");
  co_await pf::wait_seconds(2);
  set_on(gameOverPanel, false);
  set_on(gameCompletedBox, true);
}

// The banner's clips slide it in and out; it is shown from its opening to the end of its close.
void RaceDisplay::play_banner(const char* clip) {
  if (!gameOverPanel) return;
  gameOverPanel->set_active(true);
  if (auto* anim = gameOverPanel->get<pf::Animation>()) anim->play(clip);
}

// ---------------------------------------------------------------- the panels' buttons

void RaceDisplay::PauseMenu() {
  post([this] { DispatcherPauseMenu(); });
}
void RaceDisplay::Resume() {
  post([this] { DispatcherResume(); });
}

void RaceDisplay::DispatcherPauseMenu() {
  RaceLineup& lineup = qm_.lineup;
  if (showWindow || engine().time_scale() == 0) {
    showWindow = false;
    engine().set_time_scale(1);
    pause = false;
    set_on(pauseWindow, false);
    lineup.bike_sound(true);
    qm_.offers.hide_native();
    ControlsOn();
  } else {
    engine().set_time_scale(0);
    if (horse_mode()) lineup.horse_walk_sound(false);
    else lineup.bike_sound(false);
    showWindow = true;
    pause = true;
    set_on(pauseWindow, true);
    ControlsOff();
  }
}

void RaceDisplay::DispatcherResume() {
  Play_ButtonClickSound();
  if (horse_mode()) qm_.lineup.horse_walk_sound(true);
  else qm_.lineup.bike_sound(true);
  showWindow = false;
  engine().set_time_scale(1);
  pause = false;
  set_on(pauseWindow, false);
  ControlsOn();
  if (levels::coin_box_at_start(qm_.rules.questId)) set_on(CoinBox, true);
  qm_.offers.hide_native();
}

void RaceDisplay::OpenInfoPanel() {
  engine().set_time_scale(0);
  ControlsOff();
  set_on(questInfoPanel, true);
  if (pf::Text* t = first_label(questInfoPanel.get()))
    if (Quests* q = qm_.quests()) t->text = q->quest;
}

void RaceDisplay::CloseInfoPanel() {
  engine().set_time_scale(1);
  ControlsOn();
  set_on(questInfoPanel, false);
}

void RaceDisplay::Setting() {
  set_on(EasyControlButton, true);
  set_on(SwipeControlButton, true);
}

void RaceDisplay::EasyControl() {
  ButtonControl = true;
  set_on(EasyControlButton, false);
  set_on(SwipeControlButton, false);
  set_on(LeftRightButton, true);
}

void RaceDisplay::SwipeControl() {
  ButtonControl = false;
  set_on(EasyControlButton, false);
  set_on(SwipeControlButton, false);
  set_on(LeftRightButton, false);
  if (dogsactive* dogs = qm_.roster())
    if (auto* swipe = on<SwipeManager>(dogs->germanshepherds)) swipe->allowSwipe = true;
}

void RaceDisplay::SkipNo() {
  Play_ButtonClickSound();
  set_on(SkipWindow, false);
  set_on(gameOver, true);
}

void RaceDisplay::Revive() {
  Play_ButtonClickSound();
  if (pf::GameObject* p = at(qm_.lineup.playerList, RunState::of(engine()).count))
    if (auto* status = p->get<pf::CharacterStatus>()) status->revive();
  set_on(gameOver, false);
}

void RaceDisplay::NotifyPanelOff() { start_sequence(notifyOff()); }

pf::Sequence RaceDisplay::notifyOff() {
  co_await pf::wait_seconds(0);
  set_on(NotifyPanel, false);
  if (NotifyText) NotifyText->text.clear();
}
