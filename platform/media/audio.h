// Audio sources. Clips are named; the window's back end makes their sound. Every play is
// recorded as an event: `play CLIP` when a source starts, `sound CLIP VOLUME` for one-shots.
#pragma once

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
  std::string_view type_name() const override { return "AudioSource"; }
  const ClassInfo* class_info() const override;  // media_properties.cpp

  float volume() const { return volume_; }
  void set_volume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  void play();
  void stop() { playing_ = false; }
  // Playing now: started, enabled and its object active (a disabled source is silent).
  bool is_playing() const { return playing_ && active_and_enabled(); }
  void play_one_shot(std::string_view clip_name, float volume_scale = 1);

  void on_enable() override;
  void on_disable() override { playing_ = false; }
  void attached() override;
  void detaching() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
};

}  // namespace pf
