// The finish triggers: each records who arrived and asks the level manager to judge.
#pragma once

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

class QuestManager;
class Fadeinout;

class AiFinish : public pf::Behaviour {
  PF_BEHAVIOUR(AiFinish)

 public:
  pf::Ref<QuestManager> Qm;
  pf::Ref<Fadeinout> fade;  // the scene's white fade

  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};

class CheckPlayer : public pf::Behaviour {
  PF_BEHAVIOUR(CheckPlayer)

 public:
  pf::Ref<QuestManager> Qm;

  void start() override;
  void on_trigger_enter(pf::Collider& other) override;
};
