// Objects that live across scene loads: the music and anything a scene marks to stay.
#pragma once

#include "platform/core/engine.h"

// The music object (tagged "AudioManager", with an AudioSource beside this behaviour). The first
// one stays for the whole run; copies in scenes entered later remove themselves.
class AudioManager : public pf::Behaviour {
  PF_BEHAVIOUR(AudioManager)

 public:
  void awake() override;
  void start() override;
  void update() override;

 private:
  bool is_copy() const;
};

// Keeps its object (and everything under it) alive across every later scene load.
class DontDestroyOnloadC : public pf::Behaviour {
  PF_BEHAVIOUR(DontDestroyOnloadC)

 public:
  void awake() override;
};
