#include "riders/ride_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/media/audio.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/motorbike.h"
#include "riders/horse_legs.h"

PF_REGISTER(EngineSound) {
  c.field("bikes", &EngineSound::bikes)
      .field("idle_pitch", &EngineSound::idle_pitch)
      .field("redline_pitch", &EngineSound::redline_pitch)
      .field("idle_volume", &EngineSound::idle_volume)
      .field("hit_drop", &EngineSound::hit_drop)
      .field("hit_clip", &EngineSound::hit_clip);
}

PF_REGISTER(HoofBeats) {
  c.field("hoofs", &HoofBeats::hoofs)
      .field("landing_airtime", &HoofBeats::landing_airtime)
      .field("landing_clip", &HoofBeats::landing_clip);
}

namespace {

// A teleport (a restart, a rescue) moves a bike further than this in one frame; its lost speed
// is no blow.
constexpr float kTeleport = 3;
// How fast the revs follow the bike, per second.
constexpr float kRevEase = 8;

}  // namespace

void EngineSound::late_update() {
  auto* source = object().get<pf::AudioSource>();
  if (!source) return;
  pf::MotorbikeController* bike = nullptr;
  for (const pf::ObjRef& b : bikes)
    if (b && b->active_in_hierarchy())
      if (auto* c = b->get<pf::MotorbikeController>(); c && c->enabled()) {
        bike = c;
        break;
      }
  // No bike ridden yet (the fly-over, the count): the engine idles.
  const float speed = bike ? std::fabs(bike->forward_speed) : 0;
  const float throttle = bike ? bike->throttle : 0;
  if (bike) {
    const pf::Vec3 at = bike->object().transform().position();
    if (&bike->object() == ridden_ && last_speed_ - speed >= hit_drop && pf::distance(at, last_at_) < kTeleport) {
      float blow = std::clamp((last_speed_ - speed) / 15, 0.4f, 1.0f);
      source->play_one_shot(hit_clip, std::round(blow * 10) / 10);
    }
    last_at_ = at;
  }
  ridden_ = bike ? &bike->object() : nullptr;
  last_speed_ = speed;

  const float share = bike && bike->top_speed > 0 ? std::min(speed / bike->top_speed, 1.0f) : 0;
  const float want = std::min(1.0f, 0.85f * share + 0.15f * throttle);
  revs_ += (want - revs_) * std::min(1.0f, engine().unscaled_delta_time() * kRevEase);
  source->pitch = idle_pitch + (redline_pitch - idle_pitch) * revs_;
  source->set_volume(idle_volume + (1 - idle_volume) * std::min(1.0f, 0.6f * throttle + 0.5f * revs_));
}

void HoofBeats::late_update() {
  const HorseLegs* legs = nullptr;
  for (const pf::GameObject* child : object().children())
    if (child->active_in_hierarchy())
      if ((legs = child->get<HorseLegs>())) break;
  auto* motor = object().get<pf::CharacterMotor>();
  const bool grounded = !motor || motor->grounded;

  // The gait's phase wraps at 1; the count runs on, held while the hooves are off the ground.
  if (legs) {
    float step = &legs->object() == model_ ? legs->phase - last_phase_ : 0;
    if (step < 0) step += 1;
    if (grounded && legs->jumpTime < 0) beats_ += step;
    model_ = &legs->object();
    last_phase_ = legs->phase;
  }
  if (hoofs)
    if (auto* source = hoofs->get<pf::AudioSource>()) source->beats = beats_;

  if (!grounded) {
    if (stood_) airtime_ += engine().delta_time();
    return;
  }
  if (airtime_ >= landing_airtime)
    if (auto* source = object().get<pf::AudioSource>()) source->play_one_shot(landing_clip);
  airtime_ = 0;
  stood_ = true;
}
