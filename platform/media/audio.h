// Audio sources. Clips are named; the window's back end makes their sound. Every play is
// recorded as an event: `play CLIP` when a source starts, `sound CLIP VOLUME` for one-shots.
// A playing source's pitch and beat count are what the game writes each frame for the sound to
// follow play (an engine's note, a gait's hoofbeats); only the window's mixer reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace pf {

class AudioSource : public Behaviour {
 public:
  std::string clip;
  bool loop = false;
  bool play_on_awake = false;
  bool mute = false;
  float pitch = 1;  // playback rate: 2 sounds an octave up
  // A clip that is a rhythm (hoofbeats) places its beats where this running count of its
  // cycles passes them; below 0 it keeps a steady beat of its own. Standing still, the count
  // stands and the beats stop.
  double beats = -1;
  std::string_view type_name() const override { return "AudioSource"; }
  const ClassInfo* class_info() const override;  // media_properties.cpp

  float volume() const { return volume_; }
  void set_volume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void play();
  void stop() { playing_ = false; }
  // Playing now: started, enabled and its object active (a disabled source is silent).
  bool is_playing() const { return playing_ && active_and_enabled(); }
  // Starts so far: a start while the clip still sounds begins it again.
  unsigned starts() const { return starts_; }
  // The same source for as long as it lives, never reused by another.
  uint64_t serial() const { return serial_; }
  void play_one_shot(std::string_view clip_name, float volume_scale = 1);

  void on_enable() override;
  void on_disable() override { playing_ = false; }
  void attached() override;
  void detaching() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
  unsigned starts_ = 0;
  uint64_t serial_ = next_serial();
  static uint64_t next_serial();
};

}  // namespace pf
