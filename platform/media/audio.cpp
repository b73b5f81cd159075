// Audio sources: joining the engine's list and recording what they play.
#include "platform/media/audio.h"

#include <atomic>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace pf {

void AudioSource::attached() { object().engine().audio_sources().add(this); }
void AudioSource::detaching() { object().engine().audio_sources().remove(this); }

uint64_t AudioSource::next_serial() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void AudioSource::play() {
  playing_ = true;
  ++starts_;
  if (active_and_enabled()) object().engine().events().record("play " + clip);
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::play_one_shot(std::string_view clip_name, float volume_scale) {
  // A disabled source or inactive object plays nothing, as on the devices.
  if (!active_and_enabled()) return;
  float v = volume_ * volume_scale;
  Engine& e = object().engine();
  e.events().record("sound " + std::string(clip_name) + " " + format_number(volume_scale));
  if (!mute) e.cue_sound(std::string(clip_name), v);
}

}  // namespace pf
