#include "riders/horse_legs.h"

#include <algorithm>
#include <cmath>

PF_REGISTER(HorseLegs) {
  c.field("animator", &HorseLegs::animator)
      .field("legs", &HorseLegs::legs)
      .field("body", &HorseLegs::body)
      .field("knees", &HorseLegs::knees)
      .field("stride", &HorseLegs::stride)
      .field("knee_bend", &HorseLegs::knee_bend)
      .field("strides_per_unit", &HorseLegs::strides_per_unit)
      .field("idle_rate", &HorseLegs::idle_rate)
      .field("jumpLength", &HorseLegs::jumpLength)
      .field("phase", &HorseLegs::phase)
      .field("jumpTime", &HorseLegs::jumpTime);
}

pf::Animator* HorseLegs::anim() const { return animator ? animator.get() : object().get<pf::Animator>(); }

void HorseLegs::start() {
  last_position_ = object().transform().position();
  if (body) body_rest_y_ = body->transform().local_position().y;
}

void HorseLegs::update() {
  float dt = engine().delta_time();
  pf::Animator* a = anim();
  pf::Vec3 pos = object().transform().position();
  pf::Vec3 moved = pos - last_position_;
  last_position_ = pos;
  float travelled = std::sqrt(moved.x * moved.x + moved.z * moved.z);

  bool leaping_state = a && a->current_state() == "Jump";
  if (leaping_state) {
    jumpTime = jumpTime < 0 ? 0 : jumpTime + dt;
    if (jumpTime >= jumpLength) {
      a->play(kRunState);
      jumpTime = -1;
      leaping_state = false;
    }
  } else {
    jumpTime = -1;
  }
  bool leaping = leaping_state || (a && a->get_bool("jump"));
  bool running = a && a->get_bool("walk");

  if (running) phase = std::fmod(phase + std::max(travelled * strides_per_unit, idle_rate * dt), 1.0f);
  // A gallop: the hind pair leads the fore pair by a quarter cycle, left and right a little apart.
  static constexpr float kOffsets[4] = {0.0f, 0.12f, 0.5f, 0.62f};
  for (size_t i = 0; i < legs.size() && i < 4; ++i) {
    if (!legs[i]) continue;
    float swing = 0, fold = 0;  // fold: 0 straight, 1 fully bent
    if (leaping) {
      swing = i < 2 ? -55.0f : 45.0f;  // fore legs tucked forward, hind legs back
      fold = 1;
    } else if (running) {
      float at = (phase + kOffsets[i]) * 2 * pf::kPi;
      swing = stride * std::sin(at);
      // A leg on its way forward (its swing falling) is off the ground and folded.
      fold = std::max(0.0f, -std::cos(at));
    }
    legs[i]->transform().set_local_euler_angles({swing, 0, 0});
    // Knees fold the hoof back, hocks forward.
    if (i < knees.size() && knees[i])
      knees[i]->transform().set_local_euler_angles({(i < 2 ? 1.0f : -1.0f) * knee_bend * fold, 0, 0});
  }
  if (body) {
    pf::Vec3 p = body->transform().local_position();
    float lift = 0;
    if (leaping) {
      float t = jumpTime >= 0 ? std::clamp(jumpTime / jumpLength, 0.0f, 1.0f) : 0.5f;
      lift = 0.9f * std::sin(t * pf::kPi);
    } else if (running) {
      lift = 0.07f * std::fabs(std::sin(phase * 2 * pf::kPi));
    }
    body->transform().set_local_position({p.x, body_rest_y_ + lift, p.z});
    // Nose up on the way up, down on the way down.
    float pitch = leaping && jumpTime >= 0 ? -12.0f * std::cos(jumpTime / jumpLength * pf::kPi) : 0;
    body->transform().set_local_euler_angles({pitch, 0, 0});
  }
}
