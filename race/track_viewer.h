// Shows one level of the race world at a time without racing it: the level's track, its
// environment and hurdles, seen from a few camera spots. The "RaceTrackView" scene carries
// it, for looking at and screenshotting the levels (`call TrackViewer.ShowLevel 17`).
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class TrackViewer : public pf::Behaviour {
  PF_BEHAVIOUR(TrackViewer)

 public:
  std::vector<pf::ObjRef> Levels;        // level roots, by level index
  std::vector<std::string> EnvNames;     // per level: the environment to switch on
  std::vector<std::string> HurdleNames;  // per level: the hurdle set to switch on
  std::vector<int> CloseCallLevels;      // indices of the levels that show their close-call set
  std::vector<pf::ObjRef> Views;         // kViewsPerLevel per level, in level order
  pf::ObjRef Eye;                        // the camera moved to a view
  pf::ObjRef EnvironmentView;            // where the camera stands for ShowEnvironment
  int level = -1;
  int view = 0;

  static constexpr int kViewsPerLevel = 3;

  void start() override;
  // Switches every level off and `index` on with its scenery; a bad index changes nothing.
  void ShowLevel(int index);
  // Moves the camera to view `index` of the shown level.
  void ShowView(int index);
  // Every level off and environment `slot` (0 city, 1 jungle, 2 desert, 3 snow) on by itself,
  // seen from `EnvironmentView`: the one way to look at the jungle, which no level uses.
  void ShowEnvironment(int slot);
};
