// The motorbike controller stand-in: an arcade motorbike, its on-screen controls, and the two
// follow cameras that go with it.
//
//   MotorbikeController   on a bike object. Ridden (`ridden` set) it reads the controls and
//                         drives the bike itself on every physics step: throttle, brake and
//                         steering, lean into turns, wheels that roll with the speed, ground
//                         following over ramps and slopes by ray casts under both wheels,
//                         flights off ramp lips, and the character mover (on the same object)
//                         stopping it at walls and hurdles met nose on and sliding it along
//                         those met at a slant (turning a few degrees a step to run with them).
//                         It counts how long its throttle has gone nowhere (`stalled_time`),
//                         for the game's rescue of a stuck bike. Unridden (an opponent's bike, moved
//                         by game code) it only shows the motion it is given: wheels roll and
//                         the bike leans with the speed and turn it sees.
//   MotorbikeControls     the controls canvas: accelerate, brake, left and right, held by
//                         on-screen hold buttons; the arrow keys, WASD and a controller (the
//                         Input axes) press the same controls, and like them only while the
//                         canvas is shown.
//   MotorbikeFollowCamera follows a bike from behind and above, looking at its rider figure;
//                         `switch_view` cycles through fixed views instead.
//   VehicleFollowCamera   follows any vehicle from behind at a distance and height, turning
//                         with it; `switch_view` likewise.
// Both cameras ease towards where they want to be (by real time, so they settle while the game
// is slowed) and never end up inside a wall: a ray from what they look at to where they are
// going stops them short of the first solid collider.
//
// The speed value (`speed`) is the share of the engine's power the bike may use, in percent:
// 100 normally, 50 for a racing opponent, 0 shuts the engine so a ridden bike brakes to a
// stop. `accel_input` is the forward-acceleration input, -1..1; a ridden bike overwrites it
// with its throttle each step, an unridden one leans back on it a little.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace pf {

class CharacterController;
class MotorbikeControls;

class MotorbikeController : public Behaviour {
  PF_BEHAVIOUR(MotorbikeController)

 public:
  // --- what the game writes ---
  float speed = 100;        // the speed value, percent of the engine's power
  float accel_input = 0;    // forward-acceleration input, -1..1
  bool ridden = true;       // the player rides it: read the controls and drive

  // --- tuning ---
  float top_speed = 26;     // units a second at full power (opponents race at 16)
  float acceleration = 9;   // units a second squared at full throttle
  float brake_force = 22;
  float reverse_speed = 4;  // braking from standstill backs up this fast
  float rolling_drag = 1.5f;  // units a second squared without throttle
  float steer_rate = 80;    // degrees a second at full steer and moderate speed
  float max_lean = 30;      // degrees
  float wheel_radius = 0.42f;
  float wheelbase = 1.5f;   // front to rear axle
  float ride_height = 0;    // the object's origin above the ground under the wheels
  float gravity = 25;
  float contact_turn_rate = 120;  // degrees a second at most that a wall turns the bike along it

  // --- parts of the bike ---
  ObjRef lean_pivot;             // the body (and rider) that leans; the root only yaws and pitches
  std::vector<ObjRef> wheels;    // rolled about their local x axis
  Ref<MotorbikeControls> controls;  // the controls canvas; null: keys and controller only

  // --- state (read by the cameras, the game and tests) ---
  float forward_speed = 0;  // units a second along the bike's heading
  float steer = 0;          // -1..1, this step
  float throttle = 0, brake = 0;
  float lean = 0;           // degrees, the pivot's current roll
  float yaw = 0, pitch = 0; // degrees
  bool grounded = true;
  float vertical_speed = 0;
  // Seconds the throttle has been held with the bike going nowhere (within half a unit of
  // where it stood); the game puts a bike stuck long enough back on its route.
  float stalled_time = 0;

  void start() override;
  void fixed_update() override;
  void late_update() override;

  // Puts the bike at a place and heading, standing still (a start line, a restart).
  void place(Vec3 position, float yaw_degrees);

 private:
  void read_controls();
  void drive(float dt);
  void show_motion(float dt);
  void roll_wheels(float distance);
  // Ground height under a point, or false when nothing lies below within reach.
  bool ground_at(Vec3 point, float& height) const;
  // The ground under both wheels of the bike standing at a place and heading.
  struct Wheels {
    bool has_front = false, has_rear = false;
    float front = 0, rear = 0;
    bool front_walled = false, rear_walled = false;  // over something too high to ride up
  };
  Wheels wheels_at(Vec3 position, float yaw_degrees) const;
  // Whether a wall stands straight ahead of the bike, `way` being where it goes.
  bool nose_on(Vec3 position, Vec3 way) const;
  void track_stall(float dt);
  CharacterController* mover() const;

  Vec3 last_position_{};
  float last_yaw_ = 0;
  bool has_last_ = false;
  Vec3 stalled_at_{};
};

class MotorbikeControls : public Behaviour {
  PF_BEHAVIOUR(MotorbikeControls)

 public:
  bool accelerate = false, brake = false, left = false, right = false;

  // The controls' values with the keys and the controller added in.
  float throttle() const;     // 0..1
  float brake_amount() const; // 0..1
  float steer() const;        // -1..1

  // Hold buttons bind these.
  void PressAccelerate() { accelerate = true; }
  void ReleaseAccelerate() { accelerate = false; }
  void PressBrake() { brake = true; }
  void ReleaseBrake() { brake = false; }
  void PressLeft() { left = true; }
  void ReleaseLeft() { left = false; }
  void PressRight() { right = true; }
  void ReleaseRight() { right = false; }
  // A hidden canvas lets go of everything held on it.
  void on_disable() override;
};

// The keys and controller as the controls read them; used on their own when a bike has no
// controls canvas.
float keys_throttle(const Input& in);
float keys_brake(const Input& in);
float keys_steer(const Input& in);

// What the two follow cameras share: the fixed views, the eased follow and the way kept clear
// of walls. Each says what it looks at and where it wants to be.
class FollowCamera : public Behaviour {
 public:
  ObjRef target;
  float distance, height;
  float look_height;        // above the origin of what it looks at
  float smoothing;
  float wall_margin = 0.3f;
  std::vector<ObjRef> views;  // fixed views that switch_view cycles through
  int view = -1;              // -1: following; else the index in `views`

  void late_update() override;
  // The next fixed view, round and round (set `view` to -1 to follow again).
  void switch_view();
  // Jumps to where it wants to be (a new target, a cut).
  void snap();

 protected:
  struct Framing {
    float distance, height, look_height, smoothing;
  };
  explicit FollowCamera(Framing f)
      : distance(f.distance), height(f.height), look_height(f.look_height), smoothing(f.smoothing) {}
  // Asked only while there is a target.
  virtual Vec3 focus() const = 0;
  virtual Vec3 wanted() const = 0;
  // Before each step of the follow; `first` after a snap (or on the first frame).
  virtual void turn(bool /*first*/) {}

 private:
  bool placed_ = false;
};

class MotorbikeFollowCamera : public FollowCamera {
  PF_BEHAVIOUR(MotorbikeFollowCamera)

 public:
  ObjRef rider;  // the bike's rider figure: what the camera looks at (the bike when empty)
  MotorbikeFollowCamera() : FollowCamera({.distance = 6, .height = 2.4f, .look_height = 1.2f, .smoothing = 6}) {}

 protected:
  Vec3 wanted() const override;
  Vec3 focus() const override;
};

class VehicleFollowCamera : public FollowCamera {
  PF_BEHAVIOUR(VehicleFollowCamera)

 public:
  float rotation_smoothing = 4;  // per second: how fast it swings round behind a turning target
  VehicleFollowCamera() : FollowCamera({.distance = 8, .height = 3, .look_height = 1, .smoothing = 5}) {}

 protected:
  Vec3 wanted() const override;
  Vec3 focus() const override;
  void turn(bool first) override;

 private:
  float heading_ = 0;  // degrees, the yaw it follows from
};

// Where a camera that looks at `focus` and wants to be at `wanted` may go: the wanted place,
// or just in front of the first solid collider between the two.
Vec3 camera_clear_of_walls(Engine& engine, Vec3 focus, Vec3 wanted, float margin);

}  // namespace pf
