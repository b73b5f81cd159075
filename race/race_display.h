// The race display, a part of the level manager: the clock, the balance and the race's
// counters, the controls and the level's boxes shown and hidden through the action queue,
// the info box, the target list and the panels (pause, level info, the Horse-Mode control
// choice, success, game over, skip, notification, the end-of-content banner).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/flourish.h"
#include "race/race_part.h"

class RaceDisplay : public RacePart {
 public:
  using RacePart::RacePart;

  // --- scene references ---
  pf::Ref<pf::Slider> playermap, enemymap;  // distance bars, shown with the controls
  pf::ObjRef pauseWindow;
  pf::ObjRef infoBox;  // its first text label child shows the statement
  pf::ObjRef infoBoxOk;
  pf::ObjRef successBox, gameOver, questInfoPanel, SkipWindow;
  pf::ObjRef gameOverPanel;  // "GameOver_Open" / "GameOver_Close" clips and a text child
  pf::ObjRef gameCompletedBox;  // after the ending's texts: the way home
  pf::ObjRef CFPP;           // the horse controls' on-screen control object
  std::vector<std::string> target = std::vector<std::string>(9);
  std::vector<int> Amount = std::vector<int>(12);
  std::vector<pf::ObjRef> animals = std::vector<pf::ObjRef>(3);  // the target icons
  pf::ObjRef Joystick, Healthbar, Pause, info, TimerPanel, CountObjectsPanel;
  pf::Ref<pf::Text> ScoreText;
  pf::Ref<pf::Text> TimerText;
  pf::ObjRef BikePadCanvas;
  pf::ObjRef HorseControllsUI;
  pf::ObjRef EasyControlButton, SwipeControlButton, SettingButton, LeftRightButton;
  std::string sound_touch;  // the button click
  pf::Ref<pf::Text> Coins;
  pf::ObjRef CoinNumText, CoinBox;
  pf::Ref<pf::Text> ColsecallText;
  pf::ObjRef ClosecallBox, HImage, BImage;
  pf::ObjRef NotifyPanel;
  pf::Ref<pf::Text> NotifyText;
  pf::ObjRef panel;  // the target list
  // Drawn only: a "+N" where a coin or close call is taken and the coin flying to its counter.
  pf::Ref<pf::Flourishes> flourish;

  // --- run-time state ---
  int TotalScore = 0;  // the saved balance, read at level start and again every frame
  bool showWindow = false;
  bool pause = false;
  bool ButtonControl = true;  // Horse Mode: buttons (true) or swipes (false) steer
  float pivotPoint = 190.13f;

  // Rows of the target list stack downward this far apart.
  static constexpr float kTargetRowStep = 87.36f;

  // --- the race's figures ---
  // Every frame: the coins and close calls of this race, and the saved balance.
  void show_counters();
  void UpdateLevelTimer(float totalSeconds);
  // "mm:ss" of a number of seconds, as the race timer shows it.
  static std::string timer_text(float totalSeconds);
  void ShowScore();
  void UpdateScore(int scr);
  void Play_ButtonClickSound();

  // --- the controls and the whole display, through the action queue ---
  void ControlsOn();
  void ControlsOff();
  void DispatcherControlsOn();
  void DispatcherControlsOff();
  void hideGUI();
  void showGUI();
  void DipatcherHideGUI();
  void DispatcherShowGUI();

  // --- the info box and the targets ---
  void showInfoBox(const std::string& statement, int quest);
  // The same with the statement of the level set up (what the opening cut-scene shows).
  void showLevelInfoBox(int quest);
  void showTargets();
  void clear_targets();
  void targetKilled(pf::GameObject* deadtarget);
  void reached(const std::string& targetName);
  void consumed(const std::string& targetName);
  // Counts one target of that name down (never below 0) and shows the new amount.
  void count_target(const std::string& targetName);

  // --- the outcome's panels ---
  void showSuccessBox();
  void showGameOver();
  // "Game Completed !" on the banner, then the ending's texts and its close; then the box
  // with the way home, so the ending is no dead end.
  void show_game_completed();

  // --- the panels' buttons ---
  void PauseMenu();
  void Resume();
  void DispatcherPauseMenu();
  void DispatcherResume();
  void OpenInfoPanel();
  void CloseInfoPanel();
  void Setting();
  void EasyControl();
  void SwipeControl();
  void SkipNo();
  void Revive();
  void NotifyPanelOff();

 private:
  // A "+N" over the rider for what this race's count `now` gained since `before`, and a coin
  // flying from there to `counter` (the balance when that is not shown).
  void flourish_gain(int before, int now, const pf::Ref<pf::Text>& counter);
  int coins_seen_ = 0, calls_seen_ = 0;

  pf::Sequence showOk();
  pf::Sequence GameComplete();
  pf::Sequence notifyOff();
  void play_banner(const char* clip);
};
