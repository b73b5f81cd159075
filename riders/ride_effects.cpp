#include "riders/ride_effects.h"

#include <algorithm>
#include <cmath>

#include "frame/run_state.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/horse_control.h"

PF_REGISTER(RideEffects) {
  c.field("camera", &RideEffects::camera)
      .field("dust", &RideEffects::dust)
      .field("knocks", &RideEffects::knocks)
      .field("top_speed", &RideEffects::top_speed)
      .field("knock_count", &RideEffects::knock_count)
      .field("speed", &RideEffects::speed)
      .field("shake_strength", &RideEffects::shake_strength)
      .field("since_hit", &RideEffects::since_hit);
}

namespace ride_fx {

namespace {

float smoothstep(float from, float to, float x) {
  const float t = pf::clamp01((x - from) / (to - from));
  return t * t * (3 - 2 * t);
}

}  // namespace

float shake_amplitude(float strength, float since) {
  if (strength <= 0 || since < 0 || since >= kShakeTime) return 0;
  const float left = 1 - since / kShakeTime;
  return strength * left * left;
}

pf::Vec3 shake_offset(float strength, float since) {
  const float a = shake_amplitude(strength, since);
  if (a == 0) return {};
  // Two unrelated beats, sideways stronger than up and down; 0.8² + 0.6² = 1 keeps it within a.
  constexpr float kTau = 2 * pf::kPi;
  return {a * 0.8f * std::sin(since * kTau * 13), a * 0.6f * std::sin(since * kTau * 9 + 1.1f), 0};
}

float hit_strength(float speed_into) {
  if (!(speed_into >= kLeastHit)) return 0;
  return kMaxShake * pf::clamp01(speed_into / kHardestHit);
}

float wider_view(float speed_share, bool sprinting) {
  return kWiderAtSpeed * smoothstep(0.4f, 1.0f, speed_share) + (sprinting ? kWiderOnSprint : 0.0f);
}

float speed_lines(float speed_share, bool sprinting) {
  return std::max(smoothstep(0.8f, 1.0f, speed_share), sprinting ? 0.8f : 0.0f);
}

float dust_rate(float speed) { return speed < kStill ? 0 : 6 + std::min(speed, 40.0f) * 1.6f; }

pf::Color ground_dust(std::string_view scenery) {
  if (scenery == "sand") return pf::Color::rgb(226, 198, 148, 0.6f);
  if (scenery == "snow") return pf::Color::rgb(214, 226, 244, 0.8f);  // shadowed, to show on snow
  if (scenery == "jungle") return pf::Color::rgb(140, 112, 74, 0.6f);
  return pf::Color::rgb(150, 150, 156, 0.55f);  // the city's road
}

}  // namespace ride_fx

namespace {

float ease(float rate, float dt) { return 1 - std::exp(-rate * std::max(dt, 0.0f)); }

pf::Vec3 flat(pf::Vec3 v) { return pf::Vec3{v.x, 0, v.z}.normalized(); }

}  // namespace

bool RideEffects::followed() const {
  if (!camera) return false;
  for (const pf::FollowCamera* f : camera->object().get_all<pf::FollowCamera>())
    if (f->active_and_enabled() && f->view < 0 && f->target.get() == &object()) return true;
  return false;
}

bool RideEffects::sprinting() const {
  const auto* horse = object().get<HorseControll>();
  return horse && horse->SpeedPressed && horse->Speed > HorseControll::kRunSpeed;
}

void RideEffects::late_update() {
  pf::Engine& e = engine();
  const float dt = e.delta_time();
  const pf::Vec3 here = object().transform().position();
  if (dt > 0) {
    if (has_last_) {
      pf::Vec3 moved = here - last_position_;
      moved.y = 0;
      const float now = moved.length() / dt;
      // A jump to a start line or a rescue spot is no speed.
      if (now <= 4 * top_speed) speed += (now - speed) * ease(10, dt);
    }
    last_position_ = here;
    has_last_ = true;
  }
  since_hit += e.unscaled_delta_time();
  if (followed())
    drive_camera(e.unscaled_delta_time());
  else if (driving_camera_)
    let_go_of_camera();
  raise_dust();
}

void RideEffects::drive_camera(float real_dt) {
  driving_camera_ = true;
  const float share = top_speed > 0 ? speed / top_speed : 0;
  const bool sprint = sprinting();
  camera->wider_view += (ride_fx::wider_view(share, sprint) - camera->wider_view) * ease(4, real_dt);
  camera->speed_lines += (ride_fx::speed_lines(share, sprint) - camera->speed_lines) * ease(6, real_dt);
  camera->shake = ride_fx::shake_offset(shake_strength, since_hit);
}

void RideEffects::let_go_of_camera() {
  driving_camera_ = false;
  if (!camera) return;
  camera->shake = {};
  camera->wider_view = 0;
  camera->speed_lines = 0;
}

void RideEffects::raise_dust() {
  bool airborne = false;
  if (const auto* bike = object().get<pf::MotorbikeController>()) airborne = !bike->grounded;
  if (const auto* horse = object().get<HorseControll>()) airborne = horse->jumpState;
  const float rate = airborne ? 0 : ride_fx::dust_rate(speed);
  const pf::Color tint = ride_fx::ground_dust(RunState::of(engine()).name);
  for (const pf::Ref<pf::ParticleEmitter>& d : dust) {
    if (!d) continue;
    d->rate = rate;
    d->color = tint;
    // Kicked up harder the faster it goes.
    d->speed = 0.8f + speed * 0.06f;
  }
}

void RideEffects::fixed_update() {
  const auto* bike = object().get<pf::MotorbikeController>();
  if (!bike) return;
  // Slowed faster than its brakes could: the speed lost went into what stopped it.
  const float before = last_forward_;
  last_forward_ = bike->forward_speed;
  const float lost = std::abs(before) - std::abs(bike->forward_speed);
  if (lost <= bike->brake_force * engine().fixed_delta_time() * 1.5f + 0.5f) return;
  const pf::Transform& t = object().transform();
  const pf::Vec3 ahead = flat(t.forward()) * (before < 0 ? -1.0f : 1.0f);
  knock(lost, t.position() + ahead * (bike->wheelbase * 0.5f + bike->wheel_radius) + pf::Vec3{0, 0.4f, 0}, -ahead);
}

void RideEffects::on_mover_hit(const pf::MoverHit& hit) {
  if (std::abs(hit.normal.y) > 0.6f) return;  // the ground, or something overhead
  knock(-pf::dot(flat(hit.move_direction), flat(hit.normal)) * speed, hit.point, hit.normal);
}

void RideEffects::knock(float speed_into, pf::Vec3 point, pf::Vec3 normal) {
  const float strength = ride_fx::hit_strength(speed_into);
  // A harder shake still going is not cut short by a lesser one (a wall scraped along).
  if (strength <= ride_fx::shake_amplitude(shake_strength, since_hit)) return;
  shake_strength = strength;
  since_hit = 0;
  // Off the surface, away from what was hit.
  pf::Vec3 n = normal.normalized();
  pf::Vec3 side = pf::cross(n, pf::Vec3::up());
  if (side.length_squared() < 1e-6f) side = pf::Vec3::right();
  const pf::Quat facing = pf::Quat::look_rotation(pf::cross(side.normalized(), n), n);
  // Even a light knock sends off a fair handful.
  const float share = 0.4f + 0.6f * strength / ride_fx::kMaxShake;
  const int count = static_cast<int>(std::lround(static_cast<float>(knock_count) * share));
  for (const pf::Ref<pf::ParticleEmitter>& k : knocks) {
    if (!k) continue;
    pf::Transform& t = k->object().transform();
    t.set_position(point + n * 0.1f);
    t.set_rotation(facing);
    k->burst(count);
  }
}

void RideEffects::on_disable() {
  if (driving_camera_) let_go_of_camera();
  has_last_ = false;
  speed = 0;
  last_forward_ = 0;
}
