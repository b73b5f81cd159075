// What a ride looks like, all of it only drawn: the race camera shaking on a hit, widening
// its view and streaking its edges at speed and more on a sprint, sparks (a bike) or
// splinters and dust (a horse) off what was hit, and dust kicked up behind the wheels or
// hooves in the colour of the ground. Nothing here moves an object the game reads or draws
// on its random sources: the camera gets the touches of pf::Camera that only the window
// applies, the emitters are the effects' own, and particles fly only in the window.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/render.h"

namespace ride_fx {

constexpr float kShakeTime = 0.4f;       // seconds a shake takes to die away
constexpr float kMaxShake = 0.35f;       // units, the hardest hit's
constexpr float kHardestHit = 14;        // units a second into what was hit, for kMaxShake
constexpr float kLeastHit = 3;           // slower than this into it is a brush, not a hit
constexpr float kWiderAtSpeed = 9;       // degrees more at full speed
constexpr float kWiderOnSprint = 6;      // and on top of that while sprinting
constexpr float kStill = 0.5f;           // units a second: slower raises no dust

// How far the camera shakes, `since` seconds after a hit of `strength` (units): the full
// strength at the hit, easing to nothing at kShakeTime.
float shake_amplitude(float strength, float since);
// The wobble itself, along the camera's own axes: never longer than the amplitude.
pf::Vec3 shake_offset(float strength, float since);
// The shake a hit at `speed_into` (units a second straight into it) gives: 0 for a brush.
float hit_strength(float speed_into);
// Degrees added to the camera's view at `speed_share` of the rider's top speed.
float wider_view(float speed_share, bool sprinting);
// How strongly the speed lines show, 0..1.
float speed_lines(float speed_share, bool sprinting);
// Dust puffs a second behind one wheel or hoof at `speed` units a second.
float dust_rate(float speed);
// The dust of the scenery a level has ("city", "sand", "snow", "jungle"; others as the city).
pf::Color ground_dust(std::string_view scenery);

}  // namespace ride_fx

// On a player's rider root (a bike or the Horse-Mode player): reads how fast it goes and
// what it runs into, and drives the camera's window-only touches while that camera follows
// it, the dust behind it, and the bursts off a hit.
class RideEffects : public pf::Behaviour {
  PF_BEHAVIOUR(RideEffects)

 public:
  pf::Ref<pf::Camera> camera;                       // the race camera
  std::vector<pf::Ref<pf::ParticleEmitter>> dust;    // behind the wheels or hooves
  std::vector<pf::Ref<pf::ParticleEmitter>> knocks;  // burst at the point of a hit
  float top_speed = 26;                              // units a second that count as full speed
  int knock_count = 24;                              // particles the hardest hit gives off, each

  // Read by tests and the window's touches; written here.
  float speed = 0;            // units a second over the ground, this frame
  float shake_strength = 0;   // of the last hit
  float since_hit = ride_fx::kShakeTime;

  // A bike that comes to a sudden stop (its controller holds it short of a wall or a kerb it
  // cannot ride up, without the mover touching) has hit something too.
  void fixed_update() override;
  void late_update() override;
  void on_mover_hit(const pf::MoverHit& hit) override;
  void on_disable() override;

  // Whether the camera follows this rider now (not at a fixed view, not another target).
  bool followed() const;

 private:
  bool sprinting() const;
  void drive_camera(float real_dt);
  void raise_dust();
  void let_go_of_camera();
  // A hit at `speed_into`, at `point` on a surface facing `normal`.
  void knock(float speed_into, pf::Vec3 point, pf::Vec3 normal);

  pf::Vec3 last_position_{};
  bool has_last_ = false;
  bool driving_camera_ = false;
  float last_forward_ = 0;  // the bike's speed the step before
};
