#include "race/finish.h"

#include <algorithm>
#include <cmath>

#include "frame/run_state.h"
#include "platform/standins/motorbike.h"
#include "race/best_times.h"
#include "race/cutscenes.h"
#include "race/level_table.h"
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

// ---- the result ----

float clock_used(const QuestManager& qm) {
  const levels::LevelRow* row = levels::row(qm.rules.questId);
  return row ? row->time_limit - qm.rules.Timeleft : 0;
}

void record_win(QuestManager& qm) {
  RaceRules& rules = qm.rules;
  if (!rules.KeepTimming || !levels::row(rules.questId)) return;
  const RunState& run = RunState::of(qm.engine());
  RaceResult r;
  r.won = true;
  r.hundredths = static_cast<int>(std::lround(clock_used(qm) * 100));
  r.coins = run.Coins;
  r.close_calls = run.Closecall;
  // The riders over the line before the player; a win reached without crossing it (the
  // player's arrival not yet recorded) places the player next.
  const std::vector<std::string>& arrived = rules.Positions;
  r.place = static_cast<int>(std::find(arrived.begin(), arrived.end(), "Player") - arrived.begin()) + 1;
  if (qm.engine().has_prefs()) r.new_best = best_times::keep(qm.engine().prefs(), rules.questId, r.hundredths);
  rules.result = r;
}

std::string place_text(int place) {
  const int tens = place % 100 / 10, last = place % 10;
  const char* suffix = tens == 1 || last == 0 || last > 3 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
  return std::to_string(place) + suffix;
}

void SuccessStats::on_enable() {
  auto* qm = engine().find_of_type<QuestManager>();
  const RaceResult none;
  const RaceResult& r = qm ? qm->rules.result : none;
  auto show = [](const pf::Ref<pf::Text>& t, std::string value) {
    if (t) t->text = std::move(value);
  };
  show(Time, r.won ? best_times::clock_text(r.hundredths) : "-");
  show(Coins, r.won ? std::to_string(r.coins) : "-");
  show(CloseCalls, r.won ? std::to_string(r.close_calls) : "-");
  show(Place, r.won ? place_text(r.place) : "-");
  if (NewBest) NewBest->set_active(r.won && r.new_best);
}

PF_REGISTER(SuccessStats) {
  c.field("Time", &SuccessStats::Time)
      .field("Coins", &SuccessStats::Coins)
      .field("CloseCalls", &SuccessStats::CloseCalls)
      .field("Place", &SuccessStats::Place)
      .field("NewBest", &SuccessStats::NewBest);
}
