#include "race/finish.h"

#include "frame/run_state.h"
#include "platform/standins/motorbike.h"
#include "race/cutscenes.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"
#include "race/quest_manager.h"
#include "race/roster.h"

namespace {

void arrive(QuestManager* qm, const std::string& tag) {
  if (!qm) return;
  qm->rules.Positions.push_back(tag);
  qm->rules.Check();
}

void walk_off(pf::Animator* a) {
  if (a) a->set_bool("walk", false);
}

}  // namespace

void AiFinish::start() {
  Qm = engine().find_of_type<QuestManager>();
  fade = engine().find_of_type<Fadeinout>();
}

// The rider a collider belongs to: the object of its body, else its own object.
pf::GameObject& rider_of(pf::Collider& c) {
  pf::Rigidbody* rb = c.attached_rigidbody();
  return rb ? rb->object() : c.object();
}

void AiFinish::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& body = rider_of(other);
  if (body.compare_tag("Enemy")) {
    if (auto* horse = body.get<patrolling>()) {
      horse->moving = false;
      walk_off(horse->Anim.get());
    }
    if (auto* bike = body.get<BikeAi>()) {
      pf::MotorbikeController* controller = bike->bikeScript.get();
      if (!controller) controller = body.get<pf::MotorbikeController>();
      if (controller) controller->speed = 0;
      bike->set_enabled(false);
    }
    arrive(Qm.get(), "Enemy");
  }
  if (body.compare_tag("AiVehicle")) {
    if (fade) fade->Enter();
    arrive(Qm.get(), "AiVehicle");
  }
  if (body.compare_tag("Player")) {
    if (fade) fade->Enter();
    if (auto* horse = body.get<HorseControll>()) {
      horse->Starting = false;
      walk_off(horse->Anim.get());
    }
    if (body.get<pf::MotorbikeController>()) {
      dogsactive* dogs = Qm ? Qm->object().get<dogsactive>() : nullptr;
      int i = RunState::of(engine()).count;
      if (dogs && i >= 0 && static_cast<size_t>(i) < dogs->BikeModels.size())
        if (pf::GameObject* bike = dogs->BikeModels[static_cast<size_t>(i)].get())
          if (pf::GameObject* b0 = bike->child(0))
            if (pf::GameObject* part = b0->child(2)) part->set_active(false);
    }
    object().set_active(false);
    arrive(Qm.get(), "Player");
  }
}

PF_REGISTER(AiFinish) { c.field("Qm", &AiFinish::Qm).field("fade", &AiFinish::fade); }

void CheckPlayer::start() { Qm = engine().find_of_type<QuestManager>(); }

void CheckPlayer::on_trigger_enter(pf::Collider& other) {
  if (rider_of(other).compare_tag("Player")) arrive(Qm.get(), "Player");
}

PF_REGISTER(CheckPlayer) { c.field("Qm", &CheckPlayer::Qm); }
