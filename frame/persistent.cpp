#include "frame/persistent.h"

#include "frame/saved_keys.h"
#include "platform/media/audio.h"

PF_REGISTER(AudioManager) { c.shared_field("instance", &pf::Kept<AudioManager>::instance); }

PF_REGISTER(DontDestroyOnloadC) {}

bool AudioManager::is_copy() const {
  const pf::Ref<AudioManager>& kept = engine().kept<AudioManager>();
  return kept && kept.get() != this;
}

// A copy is removed in start(); until then its source must not start a second music track.
// This runs before the source's own enable because the scene adds the behaviour first.
void AudioManager::awake() {
  if (!is_copy()) return;
  if (auto* music = object().get<pf::AudioSource>()) music->set_enabled(false);
}

void AudioManager::start() {
  if (is_copy()) {
    engine().destroy_immediate(&object());
    return;
  }
  engine().kept<AudioManager>() = this;
  engine().dont_destroy_on_load(&object());
}

// keys::Music: 1 off, 0 on; any other value leaves the source as it is.
void AudioManager::update() {
  auto* music = object().get<pf::AudioSource>();
  if (!music) return;
  int setting = keys::Music.get(engine().prefs());
  if (setting == 1) music->set_enabled(false);
  else if (setting == 0) music->set_enabled(true);
}

void DontDestroyOnloadC::awake() { engine().dont_destroy_on_load(&object()); }
