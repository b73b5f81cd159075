#include "riders/pickups.h"

#include "frame/run_state.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"
#include "riders/race_level.h"
#include "riders/horse_control.h"
#include "frame/saved_keys.h"

PF_REGISTER(CoinCollect) { c.shared_field("Coins", &RunState::Coins); }

PF_REGISTER(ClosecallBike) { c.shared_field("Closecall", &RunState::Closecall); }

PF_REGISTER(OnTriggerWithOtherObjects) {
  c.field("QuestM", &OnTriggerWithOtherObjects::QuestM)
      .field("Hero", &OnTriggerWithOtherObjects::Hero)
      .field("Hurdle1Sound", &OnTriggerWithOtherObjects::Hurdle1Sound)
      .field("Hurdle2Sound", &OnTriggerWithOtherObjects::Hurdle2Sound);
}

PF_REGISTER(booster_active) {
  c.field("booster_btn", &booster_active::booster_btn)
      .field("Pick_Booster_Sound", &booster_active::Pick_Booster_Sound);
}

PF_REGISTER(RemoveRock) {
  c.field("DestroyEffect", &RemoveRock::DestroyEffect)
      .field("AttackPrefab", &RemoveRock::AttackPrefab)
      .field("AttackPoint", &RemoveRock::AttackPoint)
      .field("rock", &RemoveRock::rock)
      .field("attackAnimation", &RemoveRock::attackAnimation)
      .field("anim", &RemoveRock::anim)
      .field("HandButton", &RemoveRock::HandButton)
      .op("RemoveRockfunction", &RemoveRock::RemoveRockfunction)
      .op("Rockonoff", &RemoveRock::Rockonoff)
      .op("Rockonoff2", &RemoveRock::Rockonoff2);
}

PF_REGISTER(attackprefabremove) { c.field("DestroyEffect", &attackprefabremove::DestroyEffect); }

namespace {

constexpr int kPickupPay = 20;

bool is_player(const pf::Collider& other) { return other.object().compare_tag("Player"); }

// A missing tagged object or audio source just means silence; the pickup still counts.
void play_tagged_sound(pf::Engine& e, std::string_view tag) {
  if (pf::GameObject* o = e.find_with_tag(tag))
    if (auto* src = o->get<pf::AudioSource>()) src->play();
}

// Without a preferences store the pay is skipped, though the caller's race counter has already
// gone up.
void pay(pf::Engine& e) {
  if (e.has_prefs()) keys::TotalScore.add(e.prefs(), kPickupPay);
}

// The pose is read from the object about to go, so callers spawn the effect before they destroy
// it. An empty name means no effect.
void spawn_effect(pf::Engine& e, const std::string& name, const pf::GameObject& at) {
  if (!name.empty()) e.instantiate(name, at.transform().position(), at.transform().rotation());
}

void show(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

// ---- coins and close calls ----

void CoinCollect::on_trigger_enter(pf::Collider& other) {
  if (!is_player(other)) return;
  play_tagged_sound(engine(), "PickSound");
  RunState::of(engine()).Coins += 1;
  pay(engine());
  object().set_active(false);
}

void ClosecallBike::on_trigger_enter(pf::Collider& other) {
  if (!is_player(other)) return;
  if (auto* box = object().get<pf::BoxCollider>()) box->enabled = false;
  play_tagged_sound(engine(), "CollideSound");
  RunState::of(engine()).Closecall += 1;
  pay(engine());
}

// ---- the horse's contacts ----

void OnTriggerWithOtherObjects::start() { QuestM = riders::find_race_level(engine()); }

void OnTriggerWithOtherObjects::on_mover_hit(const pf::MoverHit& hit) {
  if (!hit.collider) return;
  pf::GameObject& o = hit.collider->object();
  HorseControll* horse = Hero ? Hero->get<HorseControll>() : nullptr;
  // Hurdles cost speed only from 5 upwards: at exactly 5 a "Hurdle2" leaves 4, and the next hurdle
  // then takes nothing.
  auto slow_by = [horse](float penalty) {
    if (horse && horse->Speed >= 5) horse->Speed -= penalty;
  };
  auto* sound = object().get<pf::AudioSource>();
  if (o.compare_tag("Stamina")) {
    o.set_active(false);
    if (horse) horse->Stamina = 1;
  } else if (o.compare_tag("Hurdle1")) {
    if (sound) sound->play_one_shot(Hurdle1Sound);
    o.set_tag("Untagged");  // counts once
    o.set_parent(nullptr, true);
    // A hurdle that already has a body keeps it, so a second one is not added.
    if (!o.get<pf::Rigidbody>()) o.add<pf::Rigidbody>();  // falls and can be knocked about
    slow_by(0.5f);
  } else if (o.compare_tag("Hurdle2")) {
    if (sound) sound->play_one_shot(Hurdle2Sound);
    // Without its tag the hurdle matches no branch on later hits, so it makes its sound and costs
    // speed once.
    o.set_tag("Untagged");
    slow_by(1);
    o.set_parent(nullptr, true);
    // The horse passes through it from now on.
    if (auto* box = o.get<pf::BoxCollider>()) box->is_trigger = true;
    if (auto* capsule = o.get<pf::CapsuleCollider>()) capsule->is_trigger = true;
  }
}

// ---- booster ----

void booster_active::on_trigger_enter(pf::Collider& other) {
  // The pending test keeps a second contact from showing the button and playing the sound again
  // before the booster is gone.
  if (!is_player(other) || object().destroy_pending()) return;
  show(booster_btn, true);
  if (Pick_Booster_Sound) Pick_Booster_Sound->play();
  engine().destroy(&object());
}

// ---- rocks ----

void RemoveRock::start() {
  rock = false;
  show(HandButton, false);
}

// Checking on stay rather than on enter lets a window opened while the rock is already in reach
// still break it. The window is not closed by a hit, so several rocks can break in one.
void RemoveRock::on_trigger_stay(pf::Collider& other) {
  pf::GameObject& r = other.object();
  if (!r.compare_tag("Rock")) return;
  show(HandButton, true);
  // A rock already waiting for removal is skipped, or further contacts would spawn its effect
  // again.
  if (rock && !r.destroy_pending()) {
    spawn_effect(engine(), DestroyEffect, r);
    engine().destroy(&r);
  }
}

void RemoveRock::on_trigger_exit(pf::Collider& other) {
  if (other.object().compare_tag("Rock")) show(HandButton, false);
}

void RemoveRock::update() {
  if (!engine().input().virtual_button("Fire3")) return;
  if (anim) anim->play(attackAnimation);
  rock = true;
  // One close, a second after the last held frame. A close per held frame would fire in the
  // same frame as the next re-open but after it, so from the second second of a hold the
  // window would be shut during every physics step, when rocks are checked.
  cancel_invoke("Rockonoff");
  invoke("Rockonoff", 1);
}

void RemoveRock::RemoveRockfunction() {
  if (RunState::of(engine()).count == 0) {
    if (anim) anim->play(attackAnimation);
    rock = true;
    invoke("Rockonoff", 0.7f);
  } else if (RunState::of(engine()).count == 1) {
    if (anim) {
      for (const char* layer : {"Arm", "Body"})
        if (int i = anim->get_layer_index(layer); i >= 0) anim->set_layer_weight(i, 1);
      anim->set_bool("Attack", true);
    }
    start_sequence(open_window_later());
  }
}

// Counted from the press, the window is open from about 0.7 to 1.4 seconds, so rocks do not break
// as soon as the attack starts. Rockonoff2 then closes it and undoes the animator changes
// together.
pf::Sequence RemoveRock::open_window_later() {
  co_await pf::wait_seconds(0.7f);
  rock = true;
  co_await pf::wait_seconds(0.7f);
  Rockonoff2();
}

void RemoveRock::Rockonoff2() {
  // The window closes before the animator test, so it shuts even on a rider without an animator.
  rock = false;
  if (!anim) return;
  for (const char* layer : {"Arm", "Body"})
    if (int i = anim->get_layer_index(layer); i >= 0) anim->set_layer_weight(i, 0);
  anim->set_bool("Attack", false);
}

// ---- attack volume ----

void attackprefabremove::start() { engine().destroy(&object(), 1); }

void attackprefabremove::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& hit = other.object();
  // The volume is not used up by a hit; the pending test only keeps one bike from being smashed
  // twice.
  if (!hit.compare_tag("Bike") || hit.destroy_pending()) return;
  spawn_effect(engine(), DestroyEffect, hit);
  engine().destroy(&hit);
}
