// A small practice course that shows the engine at work before the real scenes exist: a
// countdown sequence, a rider that runs when started, a gate trigger that counts passes and
// saves the best count.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class DemoCourse : public pf::Behaviour {
  PF_BEHAVIOUR(DemoCourse)

 public:
  pf::ObjRef rider;
  pf::ObjRef banner;        // "Go!" banner, shown for a moment at the start
  pf::Ref<pf::Text> status;
  pf::Ref<pf::Text> best;
  pf::Ref<pf::Button> startButton;
  float countdownStep = 1;  // seconds between countdown numbers
  int runs = 0;
  bool running = false;

  void start() override;
  // Jump (Space) starts a run as the Start button does; the back action (Escape) quits.
  void update() override;
  void StartRun();
  void StopRun();
  // Called by the gate when the rider passes it.
  void GatePassed(int passes);

 private:
  pf::Sequence countdown();
};

class DemoRider : public pf::Behaviour {
  PF_BEHAVIOUR(DemoRider)

 public:
  float speed = 5;  // units per second along the course (world z)
  float startZ = -10;
  void on_enable() override;
  void update() override;
};

class DemoGate : public pf::Behaviour {
  PF_BEHAVIOUR(DemoGate)

 public:
  int passes = 0;
  void on_trigger_enter(pf::Collider& other) override;
};
