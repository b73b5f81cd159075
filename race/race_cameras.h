// The race camera at the start and after a win, a part of the level manager: the horse's
// follow camera restarted as the controls come on, the celebration views cycled round the
// winner, the camera on the replay, and the celebration particles of the scenery.
#pragma once

#include <string>
#include <vector>

#include "race/race_part.h"

class RaceCameras : public RacePart {
 public:
  using RacePart::RacePart;

  pf::ObjRef MainCam;  // carries the motorbike and the vehicle follow cameras
  pf::ObjRef CutSceneCam;
  std::vector<pf::ObjRef> celebrationparticle = std::vector<pf::ObjRef>(4);  // by scenery tag

  // The celebration camera changes view this often, this many times.
  static constexpr float kViewSwitchEvery = 5;
  static constexpr int kViewSwitches = 4;

  // The cut to the replay waits until the finish's white flash is at its whitest, so the
  // flash rises over the finish and clears on the replay (which starts at the start gate).
  static constexpr float kCutAtWhite = 1;

  // The winner in the middle of the celebration views, which the camera then cycles through;
  // at the flash's whitest.
  void celebrate();
  // The race camera follows the replay of the race just run (the object tagged "Ghost"), from
  // the flash's whitest.
  void follow_ghost();
  void celebrationparticlefun(const std::string& scenery);
  void switchcam();
  void switchcamhorse();
  // Starts the camera step `miancamon`: the horse's follow camera restarts.
  void miancamon();
  void cameraonoff() { miancamon(); }

 private:
  pf::Sequence miancamonRoutine();
  pf::Sequence celebrateRoutine();
  pf::Sequence followGhostRoutine();
};
