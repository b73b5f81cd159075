#include "race/finish.h"

#include "frontend/gameplay.h"
#include "race/peers.h"
#include "race/quest_manager.h"
#include "race/roster.h"

namespace {

void arrive(QuestManager* qm, const std::string& tag) {
  if (!qm) return;
  qm->Positions.push_back(tag);
  qm->Check();
}

pf::Animator* animator_of(pf::GameObject& o) {
  if (auto* a = o.get<pf::Animator>()) return a;
  return o.get_in_children<pf::Animator>();
}

}  // namespace

void AiFinish::start() {
  Qm = engine().find_of_type<QuestManager>();
  if (!fade)
    if (QuestManager* qm = Qm.get()) fade = pf::Ref<pf::Component>(peers::on(&qm->object(), "Fadeinout"));
}

// The rider a collider belongs to: the object of its body, else its own object.
pf::GameObject& rider_of(pf::Collider& c) {
  pf::Rigidbody* rb = c.attached_rigidbody();
  return rb ? rb->object() : c.object();
}

void AiFinish::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& body = rider_of(other);
  if (body.compare_tag("Enemy")) {
    if (pf::Component* horse = peers::on(&body, "patrolling")) {
      peers::set(horse, "moving", false);
      if (pf::Animator* a = animator_of(body)) a->set_bool("walk", false);
    }
    if (peers::on(&body, "BikeAi")) {
      peers::set(peers::on(&body, peers::kMotorbikeController), "speed", 0.0f);
      peers::enable(&body, "BikeAi", false);
    }
    arrive(Qm.get(), "Enemy");
  }
  if (body.compare_tag("AiVehicle")) {
    peers::call(fade.get(), "Enter");
    arrive(Qm.get(), "AiVehicle");
  }
  if (body.compare_tag("Player")) {
    peers::call(fade.get(), "Enter");
    if (pf::Component* horse = peers::on(&body, "HorseControll")) {
      peers::set(horse, "Starting", false);
      if (pf::Animator* a = animator_of(body)) a->set_bool("walk", false);
    }
    if (peers::on(&body, peers::kMotorbikeController)) {
      dogsactive* dogs = Qm ? Qm->object().get<dogsactive>() : nullptr;
      int i = gameplay::count;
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
