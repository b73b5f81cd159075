#include "scenes/race/ride_effect_parts.h"

#include <string>
#include <vector>

#include "platform/standins/motorbike.h"
#include "riders/horse_control.h"
#include "riders/horse_legs.h"
#include "riders/ride_effects.h"
#include "scenes/looks.h"

namespace race_parts {

namespace {

using pf::GameObject;
using pf::Vec3;

// Where a part of the rider is, in the rider root's own axes, on the ground.
Vec3 on_ground_under(const GameObject& root, const GameObject& part) {
  const pf::Transform& t = root.transform();
  Vec3 local = t.rotation().inverse() * (part.transform().position() - t.position());
  return {local.x, 0.08f, local.z};
}

pf::ParticleEmitter& emitter(pf::SceneBuilder& b, GameObject& root, const std::string& name, Vec3 at,
                             std::string_view preset) {
  GameObject& o = b.object(name, &root);
  o.transform().set_local_position(at);
  // Up and back, behind the rider.
  o.transform().set_local_euler_angles({-65, 0, 0});
  return looks::emit(o, preset);
}

RideEffects& effects(GameObject& root, pf::Camera& camera) {
  auto& fx = root.add<RideEffects>();
  fx.camera = &camera;
  return fx;
}

}  // namespace

void give_bike_effects(pf::SceneBuilder& b, GameObject& bike, pf::Camera& camera) {
  RideEffects& fx = effects(bike, camera);
  auto* controller = bike.get<pf::MotorbikeController>();
  if (controller) fx.top_speed = controller->top_speed;
  // The rear wheel: the one furthest back.
  Vec3 rear{0, 0.08f, -0.75f};
  bool found = false;
  if (controller)
    for (const pf::ObjRef& w : controller->wheels)
      if (w) {
        const Vec3 at = on_ground_under(bike, *w);
        if (!found || at.z < rear.z) rear = at;
        found = true;
      }
  fx.dust.push_back(&emitter(b, bike, "WheelDust", rear + Vec3{0, 0, -0.2f}, "RideDust"));
  fx.knocks.push_back(&emitter(b, bike, "HitSparks", {0, 0.6f, 0.9f}, "BikeSparks"));
  fx.knock_count = 60;
}

void give_horse_effects(pf::SceneBuilder& b, GameObject& horse_player, pf::Camera& camera) {
  RideEffects& fx = effects(horse_player, camera);
  fx.top_speed = HorseControll::kSprintSpeed;
  // The hind hooves of the first model (the models stand alike on the player).
  std::vector<Vec3> hooves;
  for (GameObject* model : horse_player.children())
    if (const auto* legs = model->get_in_children<HorseLegs>(); legs && hooves.empty())
      for (size_t i = 2; i < legs->legs.size() && i < 4; ++i)
        if (legs->legs[i]) hooves.push_back(on_ground_under(horse_player, *legs->legs[i]));
  if (hooves.empty()) hooves = {{-0.22f, 0.08f, -0.7f}, {0.22f, 0.08f, -0.7f}};
  for (size_t i = 0; i < hooves.size(); ++i)
    fx.dust.push_back(&emitter(b, horse_player, "HoofDust" + std::to_string(i), hooves[i], "RideDust"));
  fx.knocks.push_back(&emitter(b, horse_player, "HitSplinters", {0, 0.8f, 1}, "HoofSplinters"));
  fx.knocks.push_back(&emitter(b, horse_player, "HitDust", {0, 0.8f, 1}, "HitDust"));
}

}  // namespace race_parts
