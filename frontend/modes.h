// The career / free-mode choice. A lock covers the free mode until the saved Bike-Mode level
// index has once been above 8.
#pragma once

#include "platform/core/engine.h"

class Modes : public pf::Behaviour {
  PF_BEHAVIOUR(Modes)

 public:
  static constexpr int kFreeModeFrom = 9;  // Bike-Mode level index that lifts the lock

  pf::ObjRef CnvFreeMode;  // the free-mode panel
  pf::ObjRef lockImage;    // the lock over the free-mode choice

  void start() override;
  void playCareerMode();
  void playFreeMode();
  void showCnvFreeMode();
  void hideCnvFreeMode();
  void hideLocker();
  // Hands over to the video hook (`watchvideo`) on the same object: straight to level select.
  void watchVideo();
};
