// The vehicle showroom: six bikes in a row, one shown at a time, three stat bars, and a
// camera that glides to the shown bike. The choice made here goes nowhere: the race takes
// its rider from the garage (RunState::of(engine()).count).
#pragma once

#include <vector>

#include "platform/media/audio.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class VehicleSelection : public pf::Behaviour {
  PF_BEHAVIOUR(VehicleSelection)

 public:
  static constexpr int kBikeCount = 6;

  std::vector<pf::ObjRef> bikes;  // index 0 to 5
  pf::ObjRef cam;
  pf::ObjRef pos1, pos2, pos3, pos4, pos5;  // camera targets of indices 0 to 4
  float speed = 0.1f;                       // glide rate, scene units per second
  pf::Ref<pf::Image> SpeedFiller;
  pf::Ref<pf::Image> BreakFiller;
  pf::Ref<pf::Image> HandlingFiller;
  // The click sound: an audio source whose clip plays once per press.
  pf::Ref<pf::AudioSource> sound_touch;

  // In memory.
  int Pvalue = 0;           // highest index, from the saved keys::Vehicle
  float journeyLength = 0;  // distance from cam to pos2 when the showroom opened
  float startTime = 0;      // game time when the showroom opened
  int p = 0;                // shown index
  int q = 0;                // previously shown index

  void start() override;
  void update() override;

  void nextteam();
  void backteam();
  void BikeValues(int value);
  void playlevel();
  void Play_ButtonClickSound();

 private:
  pf::Sequence play_after_delay();
  // The camera target of `index`, or null for the last bike, which has none.
  pf::GameObject* target_of(int index) const;
  void show_bike(int index, bool on);
};
