// The race's rules and outcome, a part of the level manager: level start, the level's set-up
// from the level table, the counted start, the clock and its time-out, the finish judgement,
// the success and game-over flows, and progression (or leaving) once the race is over.
#pragma once

#include <string>
#include <vector>

#include "race/finish.h"
#include "race/race_part.h"

class QuestProgress;
class SliderValue;

class RaceRules : public RacePart {
 public:
  using RacePart::RacePart;

  // --- scene references ---
  std::vector<std::string> sound = std::vector<std::string>(4);  // the four start beeps
  pf::ObjRef raceimg;  // start banner; its first child's animator has the boolean "end"
  std::vector<pf::ObjRef> StartText = std::vector<pf::ObjRef>(4);  // one graphic per count
  pf::Ref<QuestProgress> questProgress;
  std::string successSound, failureSound;  // empty: not set
  pf::ObjRef AudioManager;
  std::vector<pf::ObjRef> CutsceneModel;  // per level index
  pf::Ref<SliderValue> SlidV;

  // --- run-time state ---
  int questId = 0;
  int levelno = 0;
  float Timeleft = 0;
  bool KeepTimming = false;
  bool Gameover = false;       // latch: the time-out may still end the race
  bool allowGameOver = true;   // latch: the game-over reaction may still happen
  bool tutorial = true;
  std::vector<std::string> Positions;  // tags of the riders over the finish, in order
  RaceResult result;                   // the won race's figures, for the success box

  // The waits after each step of the counted start: banner, three counts, go, the banner's end.
  static constexpr float kStartWaits[6] = {0.7f, 1.5f, 1.5f, 1.5f, 0.5f, 0.2f};

  // The scene start and every frame's clock.
  void start_level();
  void tick();

  // --- the level ---
  void setQuestID(int id) { getQuest(id); }
  void getQuest(int id);
  void CutSceneModelsOff();

  // --- the start ---
  void StartOk();
  void Starting();

  // --- the outcome ---
  void Check();
  void questSuccessfull();
  void GameOver();
  void startNext();
  void SkipLevel();
  void questProgression();
  void hideSuccessStartNext();
  void HomeSuccess();
  void Restart();
  void Home();

 private:
  pf::Sequence StartingRoutine();
  pf::Sequence QuestSuccessRoutine();
  void play_once(const std::string& clip, float volume);
};
