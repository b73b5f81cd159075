// The Horse-Mode player: the horse that runs forward by itself once the race starts, steered
// by hold-to-turn buttons or swipes, with a sprint button, two gauges and a slow-motion jump
// (`HorseControll`); the swipe reader that turns a swipe into a one-second turn
// (`SwipeManager`); and the jump button reader that feeds the character motor and answers the
// two guidance triggers (`PlayerInputControllerC`). All three sit on the one horse-mode player
// object, with the character mover, the action kit's motor, status and rider animation.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"

class HorseControll : public pf::Behaviour {
  PF_BEHAVIOUR(HorseControll)

 public:
  static constexpr float kSprintSpeed = 18;
  static constexpr float kRunSpeed = 10;
  static constexpr float kGaugeStep = 0.0005f;  // per frame

  pf::ObjRef particle;  // sprint particles: active while sprinting
  pf::ObjRef Horse;
  float Speed = kRunSpeed;  // units a second
  bool Starting = false;    // the race runs: the horse runs forward
  pf::Ref<pf::Animator> Anim;
  pf::Ref<pf::CharacterController> Controller;
  bool LeftMove = false;
  bool RightMove = false;
  float Rot_Y = 1.5f;  // degrees a frame at 60 frames a second
  pf::Ref<pf::Image> StaminaFillerImage;
  pf::Ref<pf::Image> SpeedFillerImage;
  float MaxStamina = 1;
  float Stamina = 1;
  bool SpeedPressed = false;
  bool jumpState = false;
  pf::Vec3 playerVelocity{};
  std::string JumpAnimation = "Jump";  // the clip whose name is the animator state of the jump
  pf::ObjRef HorseSoundWalk;           // the looping hoof sound: audible while active

  void start() override;
  void update() override;

  // On-screen controls.
  void speedup();
  void speedstop();
  void SetSpeed();
  void LeftTurnTrue() { LeftMove = true; }
  void LeftTurnFalse() { LeftMove = false; }
  void RightTurnTrue() { RightMove = true; }
  void RightTurnFalse() { RightMove = false; }
  void Jump();

  // The hoof sound on or off (the level manager and the jump scripts call this too).
  void hoof_sound(bool on);

 private:
  pf::Sequence slow_motion_jump();
};

class SwipeManager : public pf::Behaviour {
  PF_BEHAVIOUR(SwipeManager)

 public:
  static constexpr float kMinSwipePixels = 20;
  static constexpr float kButtonStripPixels = 250;  // swipes starting this low are ignored

  pf::Ref<pf::Behaviour> QM;  // the level manager, found at first run
  pf::Vec2 firstPressPos;
  pf::Vec2 secondPressPos;
  pf::Vec2 currentSwipe;
  bool mobileControls = true;
  bool allowSwipe = false;
  pf::Rect Area{0, 100, 1000, 200};

  void start() override;
  void late_update() override;

  // "Left" or "Right" turns the horse on this object; any name starts a one-second stop timer.
  void Movement(const std::string& NameMove);
  // The same from an on-screen control (registered operations take no text).
  void MovementLeft() { Movement("Left"); }
  void MovementRight() { Movement("Right"); }
  void MovementUp() { Movement("Up"); }
  void MovementDown() { Movement("Down"); }

 private:
  void read_touch();
  void read_mouse();
  void classify();
  pf::Sequence stop_turn();
};

class PlayerInputControllerC : public pf::Behaviour {
  PF_BEHAVIOUR(PlayerInputControllerC)

 public:
  pf::ObjRef mainModel;  // the chosen horse model; its animator plays "Jump"
  bool alwJump = false;  // inside the one-second jump window
  pf::Ref<pf::CharacterMotor> motor;
  pf::Ref<pf::Behaviour> questM;  // the level manager

  void start() override;
  void update() override;
  void on_trigger_enter(pf::Collider& other) override;

 private:
  pf::Sequence jump_window();
};
