// Which scenery and which hurdles a level shows, and the start gates.
//
// One race scene holds every environment and every hurdle set; the level set-up names one of
// each and `OnoffObjects` switches them. On close-call levels the level set-up first clears
// `Bikecall` or `Horsecall`, which makes the hurdle set-up show the close-call set instead and
// set the flag back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "race/level_table.h"

class OnoffObjects : public pf::Behaviour {
  PF_BEHAVIOUR(OnoffObjects)

 public:
  // One environment's objects.
  struct SetEnvs {
    std::string name = "L1";  // a label only
    std::vector<pf::ObjRef> Objects;
  };
  // One environment's hurdles, per vehicle kind.
  struct SetHurdles {
    std::string name = "L1";  // a label only
    std::vector<pf::ObjRef> BikeObjects;
    std::vector<pf::ObjRef> HorseObjects;
  };

  // By slot: 0 city, 1 jungle, 2 desert, 3 snow.
  std::vector<SetEnvs> SetEnv = std::vector<SetEnvs>(4);
  std::vector<SetHurdles> SetHurdle = std::vector<SetHurdles>(4);
  std::vector<pf::ObjRef> particles;   // 0 jungle, 1 desert, 2 snow
  std::vector<pf::ObjRef> HorseDoors;  // start gates; entries 0 to 3 carry a CageOpen
  std::vector<std::shared_ptr<pf::SkyMaterial>> Skyboxes;  // by slot
  pf::ObjRef CloseCallBike;
  pf::ObjRef CloseCallHorse;

  // The close-call switches Horsecall and Bikecall live in the run's shared state
  // (frame/run_state.h).

  // Every environment off, then the named one (levels::env_name: "City", "Jungle", "Desert",
  // "Snow") on with its sky. Any other name leaves them all off and the sky as it was.
  void SettingEnv(const std::string& EnvName);
  // Switches the named hurdle set (or the close-call set) on; never switches anything off.
  void SettingHurdle(const std::string& HurdleName);
};

// The run's close-call switch a level clears (Bikecall or Horsecall), or null for none.
bool* close_call_switch(pf::Engine& engine, levels::Cleared which);

// A start gate: its doors' animators are disabled in the scene and play the opening when
// enabled.
class CageOpen : public pf::Behaviour {
  PF_BEHAVIOUR(CageOpen)

 public:
  std::vector<pf::ObjRef> Doors;
  void OpenDoors();
};

// Swings a door open once the animator on its object is enabled, the way the gate's door
// animation is drawn: `angle` degrees about the vertical over `duration` seconds.
class GateDoorSwing : public pf::Behaviour {
  PF_BEHAVIOUR(GateDoorSwing)

 public:
  float angle = 100;
  float duration = 0.6f;
  float elapsed = 0;
  void start() override;
  void update() override;

 private:
  pf::Quat closed_{};
};
