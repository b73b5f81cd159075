// Sounds that follow the riders: what the game writes on their audio sources each frame for
// the window's mixer to follow. Nothing in the race reads them back, so they change no timing
// or outcome.
//
//   EngineSound  beside the bike engine's looping source: its pitch and loudness follow the
//                ridden bike's speed and throttle, idle to redline; a blow that stops the bike
//                short (a wall, a hurdle met nose on) is heard as a hit.
//   HoofBeats    on the horse player: its looping hoof source's beat count follows the active
//                model's gait (`HorseLegs::phase`), so a gallop's beats come once a stride,
//                faster as it runs faster and none while it stands or is in the air; a landing
//                after a leap is heard as a thud, through the horse player's own source.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class EngineSound : public pf::Behaviour {
  PF_BEHAVIOUR(EngineSound)

 public:
  std::vector<pf::ObjRef> bikes;  // the player's bikes: the one enabled and shown is heard
  float idle_pitch = 0.8f;        // standing, throttle shut
  float redline_pitch = 3.2f;     // flat out
  float idle_volume = 0.35f;
  float hit_drop = 5;             // units a second lost in one frame that mean a blow
  std::string hit_clip = "BikeHit";

  void late_update() override;

 private:
  pf::GameObject* ridden_ = nullptr;
  float last_speed_ = 0;
  pf::Vec3 last_at_{};
  float revs_ = 0;  // 0 idle .. 1 redline, eased
};

class HoofBeats : public pf::Behaviour {
  PF_BEHAVIOUR(HoofBeats)

 public:
  pf::ObjRef hoofs;                 // the looping hoof source's object, on while hoofs are heard
  float landing_airtime = 0.25f;    // seconds off the ground that make a landing heard
  std::string landing_clip = "HoofLanding";

  void late_update() override;

 private:
  double beats_ = 0;
  const pf::GameObject* model_ = nullptr;
  float last_phase_ = 0;
  float airtime_ = 0;
  bool stood_ = false;  // has touched the ground: the drop onto the start line is no landing
};
