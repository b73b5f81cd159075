// Camera sequences around a race: the opening cut-scene of every level (two placed cameras,
// 3 s each, joined and ended by white flashes, then the level's info box; a tap skips straight
// to the info box), the white flash,
// the bike cut-scene trigger at the end of a bike track, and the celebration camera's views on
// the ghost.
//
// Every wait is game time; only the flash's fade-out ignores the time scale.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class QuestManager;
class QuestProgress;

class LevelCutScenes : public pf::Behaviour {
  PF_BEHAVIOUR(LevelCutScenes)

 public:
  struct LevelSetting {
    std::string name = "L1";                // a label only
    std::vector<pf::ObjRef> CameraPositions;  // entry i places camera i
  };

  std::vector<LevelSetting> CutSceneLevel = std::vector<LevelSetting>(5);
  std::vector<pf::ObjRef> CutSceneCameras;
  int levelno = 0;
  // A screen-wide button over everything, shown while the cut-scene runs: it takes the tap
  // that skips, so the tap presses nothing beneath it.
  pf::ObjRef SkipButton;

  void SetObjectPositions();
  void Level();
  // Ends the running cut-scene at once, its flash too, and opens the info box; nothing when
  // none runs.
  void Skip();

 private:
  pf::Sequence opening();
  void close(QuestManager* qm);
  bool running_ = false;
};

// The white flash: in over 1 s of game time, out over 1 s of real time. Flashes started
// together share the one image and its timing, so they show as one.
class Fadeinout : public pf::Behaviour {
  PF_BEHAVIOUR(Fadeinout)

 public:
  pf::Ref<pf::Image> WhiteScreen;

  void awake() override;
  void Enter();
  void Exit() { Enter(); }
  // Stops every flash under way and takes the white away.
  void Clear();

 private:
  pf::Sequence flash();
};

// The vehicle follow camera reads its switch views from here (the celebration fills them).
class CameraScript : public pf::Behaviour {
  PF_BEHAVIOUR(CameraScript)

 public:
  std::vector<pf::ObjRef> cameraSwitchView = std::vector<pf::ObjRef>(3);
};

// A trigger near the end of a bike track: a "Bike" entering it hands the view to the level's
// scripted bike, replays the ghost and opens the success box 8 s later.
class BikeCutscene : public pf::Behaviour {
  PF_BEHAVIOUR(BikeCutscene)

 public:
  struct Playeronbike {
    std::vector<pf::ObjRef> playeronbikea;  // one rider figure per rider index
  };

  pf::Ref<QuestManager> Qm;
  pf::ObjRef Player;
  std::vector<pf::ObjRef> Levelsmodels;
  std::vector<pf::ObjRef> Waypoint;
  std::vector<Playeronbike> Playeron;
  pf::ObjRef MainCam;
  bool controlsoff = false;
  pf::ObjRef Joystick, PlayerCfpp, Singlefire, Multiplefire, Canvas, MiniMap, Pause, info;
  std::string successSound;
  int Level = 0;
  pf::Ref<QuestProgress> questProgress;

  void start() override;
  void update() override;
  void on_trigger_enter(pf::Collider& other) override;
  void success();
};

// Hides its own copies of the fire and joystick controls once its bike cut-scene has fired.
class ControllsOff : public pf::Behaviour {
  PF_BEHAVIOUR(ControllsOff)

 public:
  pf::ObjRef Player;  // carries the BikeCutscene
  pf::ObjRef Joystick, PlayerCfpp, Singlefire, Multiplefire;
  void update() override;
};

// The celebration camera's views on the ghost model, for the level manager: children 1, 2, 3
// of a bike ghost, children 0, 1, 2 of a horse ghost's first child; null where the ghost or a
// child is missing.
namespace celebration {
std::array<pf::ObjRef, 3> bike_views(pf::Engine& e);
std::array<pf::ObjRef, 3> horse_views(pf::Engine& e);
}  // namespace celebration
