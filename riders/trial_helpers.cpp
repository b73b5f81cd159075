/*
 * One coroutine, started by start(), waits out the delay and then makes its changes in a single
 * step, with no further waits between them.
 */
#include "riders/trial_helpers.h"

PF_REGISTER(TrialStart) {
  c.field("delay", &TrialStart::delay)
      .field("enable", &TrialStart::enable)
      .field("show", &TrialStart::show)
      .field("horse", &TrialStart::horse)
      .field("started", &TrialStart::started);
}

void TrialStart::start() { start_sequence(go()); }

pf::Sequence TrialStart::go() {
  co_await pf::wait_seconds(delay);
  for (auto& b : enable)
    if (b) b->set_enabled(true);
  for (auto& o : show)
    if (o) o->set_active(true);
  if (HorseControll* h = horse.get()) {
    h->set_enabled(true);
    h->Starting = true;
    h->hoof_sound(true);
    if (auto* swipes = h->object().get<SwipeManager>()) swipes->allowSwipe = true;
  }
  // Set last, so whoever sees it true finds the switches above already made.
  started = true;
}
