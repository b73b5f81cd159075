// The computer riders: horse opponents (`patrolling`) and bike opponents (`BikeAi`) that move
// straight towards their current waypoint, once a frame after all other movement, and turn to
// the next one at each waypoint (`NextActivate`); the speed-limit triggers of the bike track
// (`speedlimit`), wheels that physics does not turn (`wheelRotate`), and the finish jump of a
// rider's animator (`groundcheck`).
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"

// On each waypoint: the waypoint that follows it.
class NextActivate : public pf::Behaviour {
  PF_BEHAVIOUR(NextActivate)

 public:
  pf::ObjRef Target;
};

class patrolling : public pf::Behaviour {
  PF_BEHAVIOUR(patrolling)

 public:
  pf::Ref<pf::Behaviour> QuestM;
  bool moving = true;
  pf::ObjRef Target;
  float Speed = 10;
  pf::Ref<pf::Animator> Anim;

  void start() override;
  void late_update() override;
  void on_trigger_enter(pf::Collider& other) override;
};

class BikeAi : public pf::Behaviour {
  PF_BEHAVIOUR(BikeAi)

 public:
  static constexpr float kRaceSpeedValue = 50;

  pf::Ref<pf::Behaviour> QuestM;
  bool moving = true;
  pf::ObjRef Target;
  float Speed = 10;
  pf::Ref<pf::MotorbikeController> bikeScript;
  pf::ObjRef Bike;
  pf::Ref<pf::Animator> Anim;

  void start() override;
  void late_update() override;
  void on_trigger_enter(pf::Collider& other) override;

  void SetPlayer(int value);
  // Takes a float, so it is a C++ call only (registered operations take none or an integer).
  void BikeAccelForward(float amount);
};

class speedlimit : public pf::Behaviour {
  PF_BEHAVIOUR(speedlimit)

 public:
  static constexpr float kSlowSpeed = 10;  // at the trigger named "point12"
  static constexpr float kRaceSpeed = 16;  // at every other

  std::vector<pf::ObjRef> Enemy;  // the level's two bike opponents

  void on_trigger_enter(pf::Collider& other) override;
};

class wheelRotate : public pf::Behaviour {
  PF_BEHAVIOUR(wheelRotate)

 public:
  std::vector<pf::ObjRef> Wheels;
  float speed = 4;
  bool X = false, Y = false, Z = false;

  void update() override;
};

class groundcheck : public pf::Behaviour {
  PF_BEHAVIOUR(groundcheck)

 public:
  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};

// Moves from `from` straight towards `to` by at most `step`, never past it.
pf::Vec3 move_towards(pf::Vec3 from, pf::Vec3 to, float step);
