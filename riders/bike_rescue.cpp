#include "riders/bike_rescue.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/waypoint_chain.h"

PF_REGISTER(BikeRescue) {
  c.field("after", &BikeRescue::after).field("rescues", &BikeRescue::rescues).op("rescue", &BikeRescue::rescue);
}

namespace {

// How far across the track it looks for a clear spot, either side of the route's line.
constexpr float kSpotStep = 1.5f;
constexpr int kSpotsEachSide = 4;

// Whether a bike standing at `at` would overlap anything solid but itself.
bool clear_at(pf::Engine& e, const pf::GameObject& bike, pf::Vec3 at) {
  const auto* mover = bike.get<pf::CharacterController>();
  const float r = mover ? mover->radius + 0.1f : 0.6f;
  const float y = mover ? mover->center.y : 1.0f;
  for (pf::Collider* c : e.physics().overlap_sphere(at + pf::Vec3{0, y, 0}, r, false)) {
    bool own = false;
    for (const pf::GameObject* o = &c->object(); o && !own; o = o->parent()) own = o == &bike;
    if (!own) return false;
  }
  return true;
}

}  // namespace

void BikeRescue::fixed_update() {
  auto* bike = object().get<pf::MotorbikeController>();
  // The controller has just taken its step: it counts how long it has gone nowhere.
  if (bike && bike->ridden && bike->active_and_enabled() && bike->stalled_time >= after) rescue();
}

void BikeRescue::rescue() {
  auto* bike = object().get<pf::MotorbikeController>();
  if (!bike) return;
  const pf::Vec3 here = object().transform().position();
  const riders::WaypointChain chain = riders::WaypointChain::nearest(engine(), here);
  if (chain.empty()) return;
  // The waypoint at the start of the piece it stands by; before the first, the first.
  const size_t i = chain.locate(here).piece;
  const pf::Vec3 on = chain.direction(i);
  const pf::Vec3 across{on.z, 0, -on.x};
  const pf::Vec3 base = chain.position(i);
  pf::Vec3 spot = base;
  for (int k = 0; k <= 2 * kSpotsEachSide; ++k) {
    // 0, +1, -1, +2, -2, ... steps across.
    const float side = static_cast<float>((k + 1) / 2) * (k % 2 == 1 ? 1.0f : -1.0f);
    const pf::Vec3 p = base + across * (side * kSpotStep);
    if (clear_at(engine(), object(), p)) {
      spot = p;
      break;
    }
  }
  bike->place(spot, std::atan2(on.x, on.z) * pf::kRad2Deg);
  ++rescues;
}
