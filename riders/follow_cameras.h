// Cameras and pointers that follow or face something: the smooth follow camera, the
// hold-to-move camera and character, the look-at scripts, the guidance arrow, and the lift of
// the horse's follow camera at the start gate.
#pragma once

#include <utility>

#include "platform/core/engine.h"

// Eases towards a point behind its target every frame, after everything has moved. The step
// is a fixed share of the distance per frame, so it keeps easing while the game is paused.
class smothcameramove : public pf::Behaviour {
  PF_BEHAVIOUR(smothcameramove)

 public:
  pf::ObjRef target;
  float smothspeed = 0.125f;
  pf::Vec3 offsett{};

  void late_update() override;
};

// Flies along its own axes on every physics step while a direction is held.
class CameraMove : public pf::Behaviour {
  PF_BEHAVIOUR(CameraMove)

 public:
  float Speed = 2;
  bool forward = false;
  bool Back = false;
  bool Right = false;
  bool Left = false;

  void fixed_update() override;

  // Hold-to-move controls bind these: press sets a direction, release clears it.
  void Pressforward() { forward = true; }
  void Releaseforward() { forward = false; }
  void PressBack() { Back = true; }
  void ReleaseBack() { Back = false; }
  void PressRight() { Right = true; }
  void ReleaseRight() { Right = false; }
  void PressLeft() { Left = true; }
  void ReleaseLeft() { Left = false; }
};

class CameraLookAt : public pf::Behaviour {
  PF_BEHAVIOUR(CameraLookAt)

 public:
  pf::ObjRef Player;
  void update() override;
};

class lookAt : public pf::Behaviour {
  PF_BEHAVIOUR(lookAt)

 public:
  pf::ObjRef enemy;
  void update() override;
};

// Faces the player's rider: the last active object tagged "Player" when it first runs.
class Target : public pf::Behaviour {
  PF_BEHAVIOUR(Target)

 public:
  pf::ObjRef player;
  void start() override;
  void update() override;
};

// The guidance arrow above a rider: points at the level's destination.
class arrow : public pf::Behaviour {
  PF_BEHAVIOUR(arrow)

 public:
  pf::ObjRef destination;
  pf::ObjRef target;

  void start() override;
  void update() override;
  // Points the arrow somewhere else (the level manager calls this when a level starts).
  void setTarget(pf::ObjRef tgt) { target = std::move(tgt); }
};

// Walks its character mover along the world axes while a direction is held.
class MoveForwardPlayer : public pf::Behaviour {
  PF_BEHAVIOUR(MoveForwardPlayer)

 public:
  float Speed = 0;
  bool forward = false;
  bool Right = false;
  bool Left = false;
  bool Back = false;

  void update() override;

  void Pressforward() { forward = true; }
  void Releaseforward() { forward = false; }
  void PressRight() { Right = true; }
  void ReleaseRight() { Right = false; }
  void PressLeft() { Left = true; }
  void ReleaseLeft() { Left = false; }
  void PressBack() { Back = true; }
  void ReleaseBack() { Back = false; }
};

// On an object with a VehicleFollowCamera (the race camera): while what it follows still
// stands where the camera took it up or was last put (the horse at the start gate), the camera rides higher and
// looks higher, over the rider at the road ahead; the wall behind the start would otherwise
// pull it in against the rider's back. Over the first `blend_distance` units run it eases into
// the usual framing, the one the camera had when this first ran.
class StartGateView : public pf::Behaviour {
  PF_BEHAVIOUR(StartGateView)

 public:
  float raise = 2.5f;          // units higher at the gate
  float look_raise = 1;        // and that much higher what it looks at
  float blend_distance = 15;   // units run until the usual framing is back

  void start() override;
  void update() override;

  // The share of the lift still on, 1 at the gate, 0 once far enough along.
  static float lift(float travelled, float blend_distance);

 private:
  float usual_height_ = 0, usual_look_height_ = 0;
  pf::ObjRef followed_;   // what the camera followed when it took it up
  bool following_ = false;
  pf::Vec3 from_{};       // where that stood
  pf::Vec3 last_{};       // where it stood the frame before
};
