#include "desktop/audio_out.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/engine.h"

namespace desk {

namespace {

constexpr int kRate = 44100;
constexpr int kChunk = 1024;  // samples per device buffer
constexpr size_t kScratch = 4096;

}  // namespace

AudioOut::~AudioOut() {
  if (!open_) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::open(pf::Engine& engine) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine.log(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
    return false;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunk) != 0) {
    engine.log(std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  if ((format != AUDIO_S16SYS && format != AUDIO_F32SYS) || channels < 1 || freq <= 0) {
    engine.log("the audio device's format is not one the game writes: the game runs silent");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  channels_ = channels;
  float_samples_ = format == AUDIO_F32SYS;
  mixer_ = std::make_unique<Mixer>(freq);
  mono_.resize(kScratch);
  // The mixer's samples take the place of the music stream; no channel of SDL2_mixer plays.
  Mix_HookMusic(&AudioOut::feed, this);
  open_ = true;
  return true;
}

void AudioOut::feed(void* self, uint8_t* stream, int len) {
  auto& out = *static_cast<AudioOut*>(self);
  const size_t sample_bytes = out.float_samples_ ? sizeof(float) : sizeof(Sint16);
  const auto channels = static_cast<size_t>(out.channels_);
  size_t frames = static_cast<size_t>(len) / (sample_bytes * channels);
  while (frames > 0) {
    size_t n = std::min(frames, out.mono_.size());
    out.mixer_->render(out.mono_.data(), n);
    for (size_t i = 0; i < n; ++i)
      for (size_t c = 0; c < channels; ++c) {
        if (out.float_samples_) {
          float v = out.mono_[i];
          std::memcpy(stream, &v, sizeof v);
        } else {
          auto v = static_cast<Sint16>(std::lround(out.mono_[i] * 32767.0f));
          std::memcpy(stream, &v, sizeof v);
        }
        stream += sample_bytes;
      }
    frames -= n;
  }
}

void AudioOut::update(pf::Engine& engine) {
  if (!open_) {
    engine.take_sound_cues();  // heard by nobody, but not kept either
    return;
  }
  mixer_->update(mix_input(engine));
}

}  // namespace desk
