#include "riders/opponents.h"

#include "riders/race_level.h"

PF_REGISTER(NextActivate) { c.field("Target", &NextActivate::Target); }

PF_REGISTER(patrolling) {
  c.field("QuestM", &patrolling::QuestM)
      .field("moving", &patrolling::moving)
      .field("Target", &patrolling::Target)
      .field("Speed", &patrolling::Speed)
      .field("Anim", &patrolling::Anim);
}

PF_REGISTER(BikeAi) {
  c.field("QuestM", &BikeAi::QuestM)
      .field("moving", &BikeAi::moving)
      .field("Target", &BikeAi::Target)
      .field("Speed", &BikeAi::Speed)
      .field("bikeScript", &BikeAi::bikeScript)
      .field("Bike", &BikeAi::Bike)
      .field("Anim", &BikeAi::Anim)
      .op("SetPlayer", &BikeAi::SetPlayer);
}

PF_REGISTER(speedlimit) { c.field("Enemy", &speedlimit::Enemy); }

PF_REGISTER(wheelRotate) {
  c.field("Wheels", &wheelRotate::Wheels)
      .field("speed", &wheelRotate::speed)
      .field("X", &wheelRotate::X)
      .field("Y", &wheelRotate::Y)
      .field("Z", &wheelRotate::Z);
}

PF_REGISTER(groundcheck) {}

pf::Vec3 move_towards(pf::Vec3 from, pf::Vec3 to, float step) {
  pf::Vec3 d = to - from;
  float len = d.length();
  // Returning `to` itself once the rest is within one step stops a rider from overshooting and
  // swinging back: with 0.1 left and a step of 0.16 it lands exactly. The zero test also protects
  // the division when step is negative.
  if (len <= step || len == 0) return to;
  return from + d * (step / len);
}

namespace {

// The step both kinds of opponent share, after all other movement.
void run_to(pf::GameObject& self, const pf::ObjRef& target, float speed, float dt) {
  // The target must be set, as both callers check first. Height counts too: the rider moves
  // towards the target's full position, 0.2 units in a 0.02 s frame at speed 10.
  pf::Transform& t = self.transform();
  t.set_position(move_towards(t.position(), target->transform().position(), speed * dt));
}

// At a waypoint: its successor (when it names one) becomes the target; either way the rider
// faces its target.
void reach_waypoint(pf::GameObject& self, pf::Collider& other, pf::ObjRef& target) {
  if (!other.object().compare_tag("WayPoint")) return;
  // A waypoint that names no successor leaves the old target in place.
  if (auto* next = other.object().get<NextActivate>(); next && next->Target) target = next->Target;
  if (target) self.transform().look_at(target->transform().position());
}

}  // namespace

// ---- patrolling ----

void patrolling::start() {
  if (Anim) Anim->set_bool("walk", true);
  QuestM = riders::find_race_level(engine());
}

void patrolling::late_update() {
  if (moving && Target) run_to(object(), Target, Speed, engine().delta_time());
}

void patrolling::on_trigger_enter(pf::Collider& other) { reach_waypoint(object(), other, Target); }

// ---- BikeAi ----

void BikeAi::start() {
  bikeScript = Bike ? Bike->get<pf::MotorbikeController>() : nullptr;
  if (bikeScript) bikeScript->speed = kRaceSpeedValue;
  QuestM = riders::find_race_level(engine());
}

void BikeAi::late_update() {
  if (moving && Target) run_to(object(), Target, Speed, engine().delta_time());
}

void BikeAi::on_trigger_enter(pf::Collider& other) { reach_waypoint(object(), other, Target); }

void BikeAi::SetPlayer(int value) {
  if (bikeScript) bikeScript->speed = value != 0 ? kRaceSpeedValue : 0;
}

void BikeAi::BikeAccelForward(float amount) {
  if (bikeScript) bikeScript->accel_input = amount;
}

// ---- speedlimit ----

void speedlimit::on_trigger_enter(pf::Collider& other) {
  if (!other.object().compare_tag("Enemy")) return;
  float s = object().name() == "point12" ? kSlowSpeed : kRaceSpeed;
  // Whichever opponent touches the trigger, the first two entries both get the new speed and keep
  // it until another trigger writes it.
  for (size_t i = 0; i < 2 && i < Enemy.size(); ++i)
    if (Enemy[i])
      if (auto* ai = Enemy[i]->get<BikeAi>()) ai->Speed = s;
}

// ---- wheelRotate ----

void wheelRotate::update() {
  // At speed 4 a 0.02 s frame gives 100 * 0.02 * 4 = 8 degrees, applied once for each axis
  // switched on.
  float deg = 100 * engine().delta_time() * speed;
  for (const pf::ObjRef& w : Wheels) {
    if (!w) continue;
    pf::Transform& t = w->transform();
    if (X) t.rotate({deg, 0, 0});
    if (Y) t.rotate({0, deg, 0});
    if (Z) t.rotate({0, 0, deg});
  }
}

// ---- groundcheck ----

void groundcheck::start() {
  if (auto* a = object().get<pf::Animator>()) a->set_bool("jump", false);
}

void groundcheck::on_trigger_enter(pf::Collider& other) {
  if (other.object().name() != "CheckFinishPoint") return;
  if (auto* a = object().get<pf::Animator>()) a->set_bool("jump", true);
}
