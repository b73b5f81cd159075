/*
 * Plays a small course in which a rider runs through a gate and the best pass count is saved.
 * StartRun sets `running` and launches the countdown sequence, which wakes the rider at its end;
 * DemoRider then moves it forward each frame. DemoGate counts the player's entries and reports
 * them to DemoCourse through GatePassed, which updates the labels and the store.
 */
#include "frame/demo_course.h"

#include "frame/saved_keys.h"
#include "platform/physics/physics.h"

PF_REGISTER(DemoCourse) {
  c.field("rider", &DemoCourse::rider)
      .field("banner", &DemoCourse::banner)
      .field("status", &DemoCourse::status)
      .field("best", &DemoCourse::best)
      .field("startButton", &DemoCourse::startButton)
      .field("countdownStep", &DemoCourse::countdownStep)
      .field("runs", &DemoCourse::runs)
      .field("running", &DemoCourse::running)
      .op("StartRun", &DemoCourse::StartRun)
      .op("StopRun", &DemoCourse::StopRun)
      .op("GatePassed", &DemoCourse::GatePassed);
}

PF_REGISTER(DemoRider) {
  c.field("speed", &DemoRider::speed).field("startZ", &DemoRider::startZ);
}

PF_REGISTER(DemoGate) { c.field("passes", &DemoGate::passes); }

void DemoCourse::start() {
  // Object and widget references are tested before use, so a scene may leave any of them unset.
  if (status) status->text = "Tap Start";
  if (best) best->text = "Best: " + std::to_string(keys::DemoBest.get(engine().prefs()));
  if (rider) rider->set_active(false);
  if (banner) banner->set_active(false);
}

void DemoCourse::update() {
  auto& in = engine().input();
  if (in.virtual_button_down("Jump") || in.key_down("Space")) StartRun();
  if (in.key_down("Escape")) engine().app().quit();
}

void DemoCourse::StartRun() {
  // A second tap or key press during a run is ignored, which keeps two countdowns from running at
  // once.
  if (running) return;
  running = true;
  runs = pf::add_saturated(runs, 1);
  if (startButton) startButton->interactable = false;
  start_sequence(countdown());
}

void DemoCourse::StopRun() {
  running = false;
  if (rider) rider->set_active(false);
  if (startButton) startButton->interactable = true;
  if (status) status->text = "Tap Start";
}

// Each co_await hands control back to the engine until the wait is over. With a step of 1, the
// numbers 3, 2 and 1 show at 0, 1 and 2 s, "Go!" at 3 s, and the banner goes at 4 s.
pf::Sequence DemoCourse::countdown() {
  for (int n = 3; n > 0; --n) {
    if (status) status->text = std::to_string(n);
    co_await pf::wait_seconds(countdownStep);
  }
  if (status) status->text = "Go!";
  if (banner) banner->set_active(true);
  if (rider) rider->set_active(true);
  co_await pf::wait_seconds(countdownStep);
  if (banner) banner->set_active(false);
}

void DemoCourse::GatePassed(int passes) {
  if (status) status->text = "Gate " + std::to_string(passes);
  auto& prefs = engine().prefs();
  // Only a higher count is written; a tie leaves the store alone.
  if (passes > keys::DemoBest.get(prefs)) keys::DemoBest.set(prefs, passes);
  if (best) best->text = "Best: " + std::to_string(keys::DemoBest.get(prefs));
}

void DemoRider::on_enable() {
  pf::Vec3 p = object().transform().position();
  // Only z is reset; x and y stay where the scene put them.
  object().transform().set_position({p.x, p.y, startZ});
}

// Scaling by the frame time keeps the pace the same at any frame rate: speed 5 over 0.02 s moves
// 0.1 units.
void DemoRider::update() { object().transform().translate({0, 0, speed * engine().delta_time()}, false); }

void DemoGate::on_trigger_enter(pf::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  passes = pf::add_saturated(passes, 1);
  // The pass is counted even when no course is found to report it to.
  if (auto* course = engine().find_of_type<DemoCourse>()) course->GatePassed(passes);
}
