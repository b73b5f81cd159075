#include "race/scenery_sets.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void OnoffObjects::SettingEnv(const std::string& EnvName) {
  for (const SetEnvs& set : SetEnv) switch_all(set.Objects, false);

  static constexpr const char* kNames[] = {"City", "Jungle", "Desert", "Snow"};
  const auto* hit = std::find(std::begin(kNames), std::end(kNames), EnvName);
  if (hit == std::end(kNames)) return;
  const size_t slot = static_cast<size_t>(hit - std::begin(kNames));
  if (slot < Skyboxes.size() && Skyboxes[slot] && object().scene())
    object().scene()->render_settings().sky = *Skyboxes[slot];
  if (slot < SetEnv.size()) switch_all(SetEnv[slot].Objects, true);
}

void OnoffObjects::SettingHurdle(const std::string& HurdleName) {
  auto bike = [&](size_t slot) {
    if (slot < SetHurdle.size()) switch_all(SetHurdle[slot].BikeObjects, true);
  };
  auto horse = [&](size_t slot) {
    if (slot < SetHurdle.size()) switch_all(SetHurdle[slot].HorseObjects, true);
  };

  if (HurdleName == "BikeCity") {
    if (RunState::of(engine()).Bikecall) {
      bike(0);
    } else {
      if (CloseCallBike) CloseCallBike->set_active(true);
      RunState::of(engine()).Bikecall = true;
    }
  } else if (HurdleName == "BikeJungle") {
    switch_one(particles, 0);
    bike(1);
  } else if (HurdleName == "BikeDesert") {
    switch_one(particles, 1);
    bike(2);
  } else if (HurdleName == "BikeSnow") {
    switch_one(particles, 2);
    bike(3);
  } else if (HurdleName == "HorseCity") {
    horse(0);
  } else if (HurdleName == "HorseJungle") {
    switch_one(particles, 0);
    horse(1);
  } else if (HurdleName == "HorseDesert") {
    switch_one(particles, 1);
    horse(2);
  } else if (HurdleName == "HorseSnow") {
    if (RunState::of(engine()).Horsecall) {
      switch_one(particles, 2);
      horse(3);
    } else {
      if (CloseCallHorse) CloseCallHorse->set_active(true);
      RunState::of(engine()).Horsecall = true;
    }
  }
}

void CageOpen::OpenDoors() {
  for (const pf::ObjRef& door : Doors)
    if (door)
      if (auto* anim = door->get<pf::Animator>()) anim->enabled = true;
}

void GateDoorSwing::start() { closed_ = object().transform().local_rotation(); }

void GateDoorSwing::update() {
  auto* anim = object().get<pf::Animator>();
  if (!anim || !anim->enabled || elapsed >= duration) return;
  elapsed = std::min(duration, elapsed + engine().delta_time());
  const float t = duration > 0 ? elapsed / duration : 1;
  const float eased = 1 - (1 - t) * (1 - t);  // quick start, soft stop against the gate post
  object().transform().set_local_rotation(closed_ * pf::Quat::euler({0, angle * eased, 0}));
}
