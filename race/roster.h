// The race's rider roster: only the chosen rider of the current mode is shown, and the
// distance meters point at the level's finish.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/ui/ui.h"
#include "riders/waypoint_chain.h"

class dogsactive : public pf::Behaviour {
  PF_BEHAVIOUR(dogsactive)

 public:
  std::vector<pf::ObjRef> finishpoint;  // per level index
  pf::ObjRef germanshepherds;           // the Horse-Mode player object
  std::vector<pf::ObjRef> BikeModels;   // per rider index
  std::vector<pf::ObjRef> BikerModels;  // per rider index: the rider figure on each bike
  std::vector<pf::ObjRef> models;       // per rider index: the horse models
  std::vector<pf::Ref<pf::Animator>> Anims;  // per rider index: each horse model's animator
  pf::ObjRef joysticks;
  pf::ObjRef cams;
  int numbers = 0;
  std::vector<pf::Vec3> DeathBodies;  // not read
  bool completed = false;             // not read

  static constexpr float kJoystickOffDelay = 0.5f;

  void start() override;
  void disableComponents();
  void enableComponents();

 private:
  pf::Sequence joysticks_off_later();
};

// How far its object has come towards a destination, on a slider. The game has it as two
// classes with the same fields and operations, so that one object can carry both.
//
// The distance is the way along the route (the level's waypoint chain) to the destination, so
// the bar fills steadily however the track winds; with no chain in the scene, the straight
// line. A chain that comes on after the range was set (the level set up later) sets it again.
class DistanceMeter : public pf::Behaviour {
 public:
  pf::ObjRef Destinationpoint;
  pf::Ref<pf::Slider> path;
  float counting = 0;
  std::vector<std::string> icons = std::vector<std::string>(2);  // sprites: Bike Mode, Horse Mode
  pf::Ref<pf::Image> handler;

  void start() override;
  void update() override { calculate(); }
  void Example();
  void calculate();

 private:
  // The distance to the destination now, finding the route first when it is not known.
  float distance_left();
  riders::WaypointChain route_;
  bool range_on_route_ = false;  // the slider's range was set along the route
  // Where the destination lies along the route, kept while neither it nor the route moves:
  // it is asked every frame and the chain is long.
  std::optional<pf::Vec3> destination_at_;
  float destination_along_ = 0;
};

class FindDistance : public DistanceMeter {
  PF_BEHAVIOUR(FindDistance)
};

class FindDistancePlayer : public DistanceMeter {
  PF_BEHAVIOUR(FindDistancePlayer)
};

// Sets its slider's range from other riders' meters when the race starts.
class SliderValue : public pf::Behaviour {
  PF_BEHAVIOUR(SliderValue)

 public:
  pf::ObjRef P1, P2, P3, P4, P5;  // P5 is not read

  void ChangemaxValue();
};
