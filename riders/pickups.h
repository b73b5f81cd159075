// Pickups and hazards of the race track: coins and close-call gates that pay into the coin
// balance at once, the horse's contacts with stamina pickups and hurdles, the booster pickup,
// rock smashing and the short-lived attack volume. The player is whatever is tagged "Player".
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"

// A coin: the player takes it, the counter and the balance go up, the coin goes.
class CoinCollect : public pf::Behaviour {
  PF_BEHAVIOUR(CoinCollect)

 public:
  // The race's count (Coins) lives in the run's shared state (frame/run_state.h).
  void on_trigger_enter(pf::Collider& other) override;
};

// A close-call gate: scores once, then its box collider is off; the gate stays in view.
class ClosecallBike : public pf::Behaviour {
  PF_BEHAVIOUR(ClosecallBike)

 public:
  // The race's count (Closecall) lives in the run's shared state (frame/run_state.h).
  void on_trigger_enter(pf::Collider& other) override;
};

// On the horse-mode player: what the horse's mover runs into (stamina pickups, hurdles).
class OnTriggerWithOtherObjects : public pf::Behaviour {
  PF_BEHAVIOUR(OnTriggerWithOtherObjects)

 public:
  pf::Ref<pf::Behaviour> QuestM;  // the race level, found at start, not used further
  pf::ObjRef Hero;               // carries the horse's controller
  std::string Hurdle1Sound;
  std::string Hurdle2Sound;

  void start() override;
  void on_mover_hit(const pf::MoverHit& hit) override;
};

class booster_active : public pf::Behaviour {
  PF_BEHAVIOUR(booster_active)

 public:
  pf::ObjRef booster_btn;
  pf::Ref<pf::AudioSource> Pick_Booster_Sound;
  void on_trigger_enter(pf::Collider& other) override;
};

// On the rider: a rock in reach shows the hand button; the smash window (`rock`) opened by
// the button or by holding "Fire3" breaks it.
class RemoveRock : public pf::Behaviour {
  PF_BEHAVIOUR(RemoveRock)

 public:
  std::string DestroyEffect;  // template spawned where a rock breaks
  std::string AttackPrefab;   // carried
  pf::ObjRef AttackPoint;     // carried
  bool rock = false;
  std::string attackAnimation;  // the attack state's name
  pf::Ref<pf::Animator> anim;
  pf::ObjRef HandButton;

  void start() override;
  void update() override;
  void on_trigger_stay(pf::Collider& other) override;
  void on_trigger_exit(pf::Collider& other) override;

  void RemoveRockfunction();
  void Rockonoff() { rock = false; }
  void Rockonoff2();

 private:
  pf::Sequence open_window_later();
};

// Lives one second; smashes every "Bike" it touches in that time.
class attackprefabremove : public pf::Behaviour {
  PF_BEHAVIOUR(attackprefabremove)

 public:
  std::string DestroyEffect;
  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};
