// Small motion and housekeeping scripts that scenes put on decorations, pickups, riders and
// interface images: spinning, bobbing, gliding, height keeping, timed removal, switching
// lists of objects on and off, footprints behind the rider and the crowd near the stands.
//
// Unless a comment says otherwise, movement follows the frame time, so it stops while the
// game is paused (time scale 0).
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

// Spins 100 degrees a second about the vertical, keeping the pitch and roll it started with.
class Rotate : public pf::Behaviour {
  PF_BEHAVIOUR(Rotate)

 public:
  pf::Vec3 angle{};  // degrees; taken from the object when it first runs
  void start() override;
  void update() override;

  // Out of every camera's sight the turning is not seen: asleep it is off, and it wakes
  // turned as far as it would have turned meanwhile. Only `SpinCuller` uses them.
  void sleep();
  void wake();

 private:
  bool turning_ = false;   // has taken its angle
  double slept_at_ = -1;   // game time it fell asleep, or -1
};

// Keeps the spinners (`Rotate`) within `reach` of a camera turning and puts the rest to
// sleep, so coins out of sight cost a frame nothing. The spinners stand still where they are.
class SpinCuller : public pf::Behaviour {
  PF_BEHAVIOUR(SpinCuller)

 public:
  std::vector<pf::ObjRef> spinners;  // objects carrying `Rotate`
  float reach = 120;                 // world units
  void start() override;
  void update() override;

 private:
  struct Spot {
    pf::ObjRef spinner;
    pf::Vec3 at;
    bool awake = true;
  };
  std::vector<Spot> spots_;
  std::vector<pf::Vec3> eyes_;  // this frame's camera places
};

// Turns about its own axes, in degrees a second; switched on and off as a whole by others.
class RotateObjectC : public pf::Behaviour {
  PF_BEHAVIOUR(RotateObjectC)

 public:
  float rotateX = 0;
  float rotateY = 5;
  float rotateZ = 0;
  void update() override;
};

// Turns an interface image about its own z axis, in degrees a second.
class Rotateimg : public pf::Behaviour {
  PF_BEHAVIOUR(Rotateimg)

 public:
  float speed = 0;
  void update() override;
};

// Stands upright in the world whenever it is switched on.
class rotation0 : public pf::Behaviour {
  PF_BEHAVIOUR(rotation0)

 public:
  void on_enable() override;
};

// Stays upright in the world whatever its parent does.
class FreezeRotation : public pf::Behaviour {
  PF_BEHAVIOUR(FreezeRotation)

 public:
  void update() override;
};

// Moves along its own axes and reverses every `duration` seconds: at the defaults 5 units a
// second up for a second, then down for a second.
class UpDownObjectC : public pf::Behaviour {
  PF_BEHAVIOUR(UpDownObjectC)

 public:
  float moveX = 0;
  float moveY = 5;
  float moveZ = 0;
  float wait = 0;  // seconds since the last reversal
  float duration = 1;
  void update() override;
};

// Rises one unit a second while allowed.
class moveup : public pf::Behaviour {
  PF_BEHAVIOUR(moveup)

 public:
  bool allow = false;
  void update() override;
};

// A hint that glides to its final point and then back and forth every half second.
class Pointer : public pf::Behaviour {
  PF_BEHAVIOUR(Pointer)

 public:
  pf::Vec3 initPosition{};   // local position
  pf::Vec3 finalPosition{};  // local position
  pf::Vec3 temp{};           // where it glides now
  bool isUp = false;

  void start() override;
  void update() override;
  // Swaps the glide's end and calls itself again half a second later.
  void ResetPosition();
};

// Keeps a rider at the height its marker had when this first ran.
class EnemyyPos : public pf::Behaviour {
  PF_BEHAVIOUR(EnemyyPos)

 public:
  pf::ObjRef y_Point;
  pf::ObjRef Player;
  float position_y = 0;
  void start() override;
  void update() override;
};

// Keeps a rider at its marker's current height.
class friendfollow : public pf::Behaviour {
  PF_BEHAVIOUR(friendfollow)

 public:
  pf::ObjRef y_Point;
  pf::ObjRef Player;
  void update() override;
};

// Stops the animator on its own object when a control or event calls contentanimation.
class contentanimofff : public pf::Behaviour {
  PF_BEHAVIOUR(contentanimofff)

 public:
  void contentanimation();
};

// A floating reward text: rises 5 pixels every frame (paused or not) and goes after 3 seconds.
class ImageUpffect : public pf::Behaviour {
  PF_BEHAVIOUR(ImageUpffect)

 public:
  void start() override;
  void update() override;
};

// Switches its object off 4 seconds after it first runs.
class HideAfterDelay : public pf::Behaviour {
  PF_BEHAVIOUR(HideAfterDelay)

 public:
  void start() override;

 private:
  pf::Sequence hide_later();
};

// After `duration` seconds leaves `Effect` (a template name; empty: none) where it stands,
// then destroys its object.
class DestroyObjectC : public pf::Behaviour {
  PF_BEHAVIOUR(DestroyObjectC)

 public:
  float duration = 1.5f;
  std::string Effect;
  void start() override;

 private:
  pf::Sequence destroy_later();
};

class EnableDisableObjects : public pf::Behaviour {
  PF_BEHAVIOUR(EnableDisableObjects)

 public:
  std::vector<pf::ObjRef> EnableObjects;
  std::vector<pf::ObjRef> DisableObjects;
  // Enables first, then disables: an object in both lists ends switched off.
  void Execute();
};

// Leaves prints behind the chosen rider, alternating feet, at most one per gait interval.
class FootprintSystem : public pf::Behaviour {
  PF_BEHAVIOUR(FootprintSystem)

 public:
  std::string footprint;            // template name of a print
  std::vector<pf::ObjRef> players;  // one per rider; the garage's choice picks the entry
  bool allowTrail = true;
  int foot = 0;      // 0: the next print goes on the +x side, 1: on the -x side
  float time = 0;    // seconds until the next print may come

  // `state` is the rider's gait: "Walking" or "Running".
  void drawFootprint(const std::string& state);
  // The same, for gait events that can only call operations without a text.
  void drawFootprintWalking() { drawFootprint("Walking"); }
  void drawFootprintRunning() { drawFootprint("Running"); }

  static constexpr float kSideOffset = 0.33f;

 private:
  pf::Sequence hold_trail();
};

// A print that removes itself.
class Footprints : public pf::Behaviour {
  PF_BEHAVIOUR(Footprints)

 public:
  float stayForTime = 4;
  void start() override;
};

// On a trigger volume by the stands: the crowd is heard while the player's rider is inside.
class audincesound : public pf::Behaviour {
  PF_BEHAVIOUR(audincesound)

 public:
  pf::ObjRef audiosource;  // carries the crowd's audio source
  void on_trigger_enter(pf::Collider& other) override;
  void on_trigger_exit(pf::Collider& other) override;

 private:
  void set_crowd(bool on);
};
