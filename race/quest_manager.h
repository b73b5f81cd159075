// The race's level manager: level start, the counted start, the countdown, the race display,
// the success and game-over flows, the panels' buttons and progression to the next level.
#pragma once

#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "riders/race_level.h"

class Quests;
class QuestProgress;
class SliderValue;
class dogsactive;

class QuestManager : public pf::Behaviour, public riders::RaceLevel {
  PF_BEHAVIOUR(QuestManager)

 public:
  // --- scene references ---
  pf::ObjRef Ghostplayer;  // set at level start: the chosen rider's model
  std::vector<std::string> sound = std::vector<std::string>(4);  // the four start beeps
  pf::ObjRef raceimg;  // start banner; its first child's animator has the boolean "end"
  pf::Ref<pf::Slider> playermap, enemymap;
  pf::ObjRef pauseWindow;
  pf::ObjRef infoBox;  // its first text label child shows the statement
  pf::ObjRef infoBoxOk;
  pf::ObjRef successBox, gameOver, rateBox, questInfoPanel, SkipWindow;
  pf::ObjRef gameOverPanel;  // "GameOver_Open" / "GameOver_Close" clips and a text child
  std::vector<pf::ObjRef> playerList = std::vector<pf::ObjRef>(3);
  pf::ObjRef player;
  std::vector<pf::ObjRef> ZoneEnemies, zonePositions, players, Bikes, arrow;
  pf::ObjRef CFPP;
  pf::ObjRef CutSceneCam;
  pf::ObjRef zone1enemies;
  std::vector<std::string> target = std::vector<std::string>(9);
  std::vector<int> Amount = std::vector<int>(12);
  std::vector<pf::ObjRef> animals = std::vector<pf::ObjRef>(3);
  pf::Ref<QuestProgress> questProgress;
  std::string successSound, failureSound;  // empty: not set
  pf::ObjRef Joystick, Healthbar, Pause, info, TimerPanel, CountObjectsPanel;
  pf::Ref<pf::Text> ScoreText;
  pf::Ref<pf::Text> TimerText;
  pf::ObjRef MainCam;
  std::vector<pf::ObjRef> CutsceneModel;
  std::vector<pf::ObjRef> StartText = std::vector<pf::ObjRef>(4);
  pf::ObjRef BikePadCanvas;
  pf::ObjRef HorseControllsUI;
  pf::ObjRef EasyControlButton, SwipeControlButton, SettingButton, LeftRightButton;
  pf::ObjRef AudioManager;
  std::vector<pf::ObjRef> celebrationparticle = std::vector<pf::ObjRef>(4);
  std::string sound_touch;
  pf::Ref<pf::Text> Coins;
  pf::ObjRef CoinNumText, CoinBox;
  pf::Ref<pf::Text> ColsecallText;
  pf::ObjRef ClosecallBox, HImage, BImage;
  pf::Ref<SliderValue> SlidV;
  pf::ObjRef bikevol;
  pf::ObjRef coin2xbtn, yougotcoin2x, yougotonlevelsuccess;
  pf::ObjRef NotifyPanel;
  pf::Ref<pf::Text> NotifyText;
  pf::ObjRef panel;  // the target list

  // --- run-time state ---
  int questId = 0;
  int levelno = 0;
  float Timeleft = 0;
  bool KeepTimming = false;
  bool Gameover = false;
  bool allowGameOver = true;
  bool tutorial = true;
  int TotalScore = 0;
  bool showWindow = false;
  bool pause = false;
  bool ButtonControl = true;
  std::vector<std::string> Positions;
  float pivotPoint = 190.13f;

  // Its class-wide TTT, name and M live in the run's shared state (frame/run_state.h).

  // The waits after each step of the counted start: banner, three counts, go, the banner's end.
  static constexpr float kStartWaits[6] = {0.7f, 1.5f, 1.5f, 1.5f, 0.5f, 0.2f};
  // The celebration camera changes view this often, this many times.
  static constexpr float kViewSwitchEvery = 5;
  static constexpr int kViewSwitches = 4;
  // Rows of the target list stack downward this far apart.
  static constexpr float kTargetRowStep = 87.36f;

  void start() override;
  void update() override;

  // --- level start and the race start ---
  void setQuestID(int id) { getQuest(id); }
  void showInfoBox(const std::string& statement, int quest);
  // The same with the statement of the level set up (what the opening cut-scene shows).
  void showLevelInfoBox(int quest);
  void StartOk();
  void Starting();
  void ControlsOn();
  void ControlsOff();
  void DispatcherControlsOn();
  void DispatcherControlsOff();
  void hideGUI();
  void showGUI();
  void DipatcherHideGUI();
  void DispatcherShowGUI();
  void UpdateLevelTimer(float totalSeconds);
  // "mm:ss" of a number of seconds, as the race timer shows it.
  static std::string timer_text(float totalSeconds);
  void ShowScore();
  void UpdateScore(int scr);
  void Play_ButtonClickSound();

  // --- the level table ---
  void getQuest(int id);
  void disableArrow() override;
  void disableEnemies();
  void activatingEnemies(int quest);
  void settingPositions(int quest);
  void CutSceneModelsOff();
  void AllowEnemy();
  void showTargets();
  void targetKilled(pf::GameObject* deadtarget);
  void reached(const std::string& targetName);
  void consumed(const std::string& targetName);

  // --- outcome ---
  void questSuccessfull();
  void GameOver();
  void showGameOver();
  void showSuccessBox();
  void startNext();
  void SkipLevel();
  void questProgression();
  void Check();
  void Opendoors();

  // --- cameras after a win and at the start ---
  void celebrationparticlefun(const std::string& scenery);
  void switchcam();
  void switchcamhorse();
  // Starts the camera step `miancamon`: the horse's follow camera restarts.
  void miancamon();
  void cameraonoff() { miancamon(); }

  // --- panels ---
  void PauseMenu();
  void Resume();
  void DispatcherPauseMenu();
  void DispatcherResume();
  void OpenInfoPanel();
  void CloseInfoPanel();
  void Setting();
  void EasyControl();
  void SwipeControl();
  void coin2x();
  void coin2xclicked();
  void hideSuccessStartNext();
  void HomeSuccess();
  void Restart();
  void Home();
  void SkipNo();
  void Revive();
  void RateUs();
  void RateUsOnFailed();
  void ResumeRateus();
  void NotifyPanelOff();

 private:
  pf::Sequence StartingRoutine();
  pf::Sequence showOk();
  pf::Sequence QuestSuccessRoutine();
  pf::Sequence GameComplete();
  pf::Sequence notifyOff();
  pf::Sequence waitforcameraswitch();
  pf::Sequence waitforcameraswitchhorse();
  pf::Sequence miancamonRoutine();
  void count_target(const std::string& targetName);
  void send_analytics(const char* bike_prefix, const char* horse_prefix);
  void play_banner(const char* clip);
  void end_of_race_bike_part();
  void horse_walk_sound(bool on);
  void bike_sound(bool on);
  void play_once(const std::string& clip, float volume);
  const keys::IntKey& level_key() const;
  dogsactive* roster() const;
  Quests* quests() const;

  // The double-coins reward has been credited: one credit per won level, however often the
  // ad side reports a reward.
  bool coin2x_paid_ = false;
};
