#include "race/scenery_sets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "frame/run_state.h"
#include "platform/core/registry.h"
#include "platform/media/animation.h"
#include "platform/media/material_fields.h"

// The set records: SetEnvs read as [name, [objects]], SetHurdles as [name, [bike objects],
// [horse objects]]; a path names their fields (`OnoffObjects.SetHurdle[1].HorseObjects`).
PF_RECORD(OnoffObjects::SetEnvs) {
  using S = OnoffObjects::SetEnvs;
  r.field("name", &S::name).field("Objects", &S::Objects);
}

PF_RECORD(OnoffObjects::SetHurdles) {
  using S = OnoffObjects::SetHurdles;
  r.field("name", &S::name).field("BikeObjects", &S::BikeObjects).field("HorseObjects", &S::HorseObjects);
}

PF_REGISTER(OnoffObjects) {
  c.field("SetEnv", &OnoffObjects::SetEnv)
      .field("SetHurdle", &OnoffObjects::SetHurdle)
      .field("particles", &OnoffObjects::particles)
      .field("HorseDoors", &OnoffObjects::HorseDoors)
      .field("Skyboxes", &OnoffObjects::Skyboxes)
      .field("CloseCallBike", &OnoffObjects::CloseCallBike)
      .field("CloseCallHorse", &OnoffObjects::CloseCallHorse)
      .shared_field("Horsecall", &RunState::Horsecall)
      .shared_field("Bikecall", &RunState::Bikecall);
}

PF_REGISTER(CageOpen) { c.field("Doors", &CageOpen::Doors).op("OpenDoors", &CageOpen::OpenDoors); }

PF_REGISTER(GateDoorSwing) {
  c.field("angle", &GateDoorSwing::angle)
      .field("duration", &GateDoorSwing::duration)
      .field("elapsed", &GateDoorSwing::elapsed);
}

namespace {

// Missing slots and unset entries are skipped; the rest of the step still runs.
void switch_all(const std::vector<pf::ObjRef>& objs, bool on) {
  for (const pf::ObjRef& o : objs)
    if (o) o->set_active(on);
}

void switch_one(const std::vector<pf::ObjRef>& objs, size_t i) {
  if (i < objs.size() && objs[i]) objs[i]->set_active(true);
}

// The hurdle sets by name: whose hurdles, of which environment, and the close-call switch
// that, found cleared, shows the vehicle's close-call set instead (and is set back).
struct HurdleSet {
  std::string_view name;
  levels::Mode vehicle;
  levels::Env env;
  levels::Cleared guard;
};

constexpr HurdleSet kHurdleSets[] = {
    {"BikeCity", levels::Mode::bike, levels::Env::city, levels::Cleared::bikecall},
    {"BikeJungle", levels::Mode::bike, levels::Env::jungle, levels::Cleared::none},
    {"BikeDesert", levels::Mode::bike, levels::Env::desert, levels::Cleared::none},
    {"BikeSnow", levels::Mode::bike, levels::Env::snow, levels::Cleared::none},
    {"HorseCity", levels::Mode::horse, levels::Env::city, levels::Cleared::none},
    {"HorseJungle", levels::Mode::horse, levels::Env::jungle, levels::Cleared::none},
    {"HorseDesert", levels::Mode::horse, levels::Env::desert, levels::Cleared::none},
    {"HorseSnow", levels::Mode::horse, levels::Env::snow, levels::Cleared::horsecall},
};

}  // namespace

void OnoffObjects::SettingEnv(const std::string& EnvName) {
  for (const SetEnvs& set : SetEnv) switch_all(set.Objects, false);

  levels::Env env{};
  if (!levels::env_named(EnvName, env)) return;
  const size_t slot = static_cast<size_t>(env);
  if (slot < Skyboxes.size() && Skyboxes[slot] && object().scene())
    object().scene()->render_settings().sky = *Skyboxes[slot];
  if (slot < SetEnv.size()) switch_all(SetEnv[slot].Objects, true);
}

void OnoffObjects::SettingHurdle(const std::string& HurdleName) {
  const auto* set = std::find_if(std::begin(kHurdleSets), std::end(kHurdleSets),
                                 [&](const HurdleSet& s) { return s.name == HurdleName; });
  if (set == std::end(kHurdleSets)) return;
  const bool bike = set->vehicle == levels::Mode::bike;
  if (bool* guard = close_call_switch(engine(), set->guard); guard && !*guard) {
    if (const pf::ObjRef& calls = bike ? CloseCallBike : CloseCallHorse) calls->set_active(true);
    *guard = true;
    return;
  }
  const size_t slot = static_cast<size_t>(set->env);
  if (slot > 0) switch_one(particles, slot - 1);  // the city has no particles
  if (slot < SetHurdle.size()) switch_all(bike ? SetHurdle[slot].BikeObjects : SetHurdle[slot].HorseObjects, true);
}

bool* close_call_switch(pf::Engine& engine, levels::Cleared which) {
  switch (which) {
    case levels::Cleared::bikecall: return &RunState::of(engine).Bikecall;
    case levels::Cleared::horsecall: return &RunState::of(engine).Horsecall;
    case levels::Cleared::none: break;
  }
  return nullptr;
}

void CageOpen::OpenDoors() {
  for (const pf::ObjRef& door : Doors)
    if (door)
      if (auto* anim = door->get<pf::Animator>()) anim->enabled = true;
}

// The pose at start is the base for each later rotation, so the swing is computed from it and does
// not add up frame by frame.
void GateDoorSwing::start() { closed_ = object().transform().local_rotation(); }

void GateDoorSwing::update() {
  auto* anim = object().get<pf::Animator>();
  // Once elapsed reaches duration the rotation is no longer written, and the door keeps its last
  // pose.
  if (!anim || !anim->enabled || elapsed >= duration) return;
  // Capping at duration makes the last step land on t = 1, so a long frame cannot swing the door
  // past angle.
  elapsed = std::min(duration, elapsed + engine().delta_time());
  const float t = duration > 0 ? elapsed / duration : 1;
  // With the defaults, 0.3 s gives t = 0.5 and eased = 1 - 0.25 = 0.75, so the door is already at
  // 75 of its 100 degrees halfway through the time.
  const float eased = 1 - (1 - t) * (1 - t);  // quick start, soft stop against the gate post
  object().transform().set_local_rotation(closed_ * pf::Quat::euler({0, angle * eased, 0}));
}
