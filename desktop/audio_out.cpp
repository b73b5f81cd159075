/*
 * Synthesizes the clips once in open() and then, once a frame in update(), brings the mixer
 * channels in line with the scene's audio sources. A source has an entry in voices_ while it keeps
 * playing the same clip unmuted; one-shot cues are started and not tracked. Both find their
 * samples through chunk(), which points into buffers held by clips_, so those buffers must stay
 * put while a channel may play them. Until open() has succeeded, update() only takes the waiting
 * cues.
 */
#include "desktop/audio_out.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/core/events.h"

namespace desk {

namespace {

constexpr int kChannels = 32;

// Clamps before scaling to the mixer's 0..128 range: 0.5 gives 64, and 1.7 gives 128.
int mixer_volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

AudioOut::~AudioOut() {
  if (!open_) return;
  // Channels stop before their chunks are freed, because the mixer may still be reading them.
  Mix_HaltChannel(-1);
  for (auto& [s, c] : clips_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOut::open(pf::Engine& engine) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine.log(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    engine.log(std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may differ from the request, so clips are synthesized at the rate it reports and
  // only sample format and channel count are left to convert.
  Mix_QuerySpec(&freq, &format, &channels);

  // Make each clip as 16-bit mono and let SDL convert it to whatever the device took.
  for (Sound s : kAllSounds) {
    std::vector<float> samples = synthesize(s, freq);
    std::vector<Sint16> pcm(samples.size());
    // Samples must lie in -1..1, as nothing clamps them here: 1.0 becomes 32767.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<Sint16>(std::lround(samples[i] * 32767.0f));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, freq, format, static_cast<Uint8>(channels), freq) < 0) continue;
    const auto in_len = static_cast<int>(pcm.size() * sizeof(Sint16));
    Clip& clip = clips_[s];
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 mono samples are
    // 2000 bytes, and stereo output needs 4000.
    clip.data.resize(static_cast<size_t>(in_len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(clip.data.data(), pcm.data(), static_cast<size_t>(in_len));
    cvt.buf = clip.data.data();
    cvt.len = in_len;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) continue;
    // Trim before the next line, which keeps a pointer to this data instead of copying it.
    clip.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : in_len));
    clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
  }
  open_ = true;
  return true;
}

Mix_Chunk* AudioOut::chunk(const std::string& clip) {
  auto it = clips_.find(sound_for_clip(clip));
  // A clip whose conversion failed has a null chunk and falls back to the beep; the result is null
  // only if the beep is missing too.
  if (it == clips_.end() || !it->second.chunk) it = clips_.find(Sound::beep);
  return it == clips_.end() ? nullptr : it->second.chunk;
}

void AudioOut::stop(Voice& v) {
  if (v.channel >= 0) Mix_HaltChannel(v.channel);
  v.channel = -1;
}

void AudioOut::update(pf::Engine& engine) {
  std::vector<pf::SoundCue> cues = engine.take_sound_cues();
  if (!open_) return;

  // The application's pause notification silences everything until it resumes.
  if (engine.paused() != paused_) {
    paused_ = engine.paused();
    if (paused_)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

  // Voices first, so a channel that just finished is known free before a cue takes it.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    pf::AudioSource* src = v.source.get();
    // Muting or changing the clip also ends the voice, so an unmuted source starts its clip from
    // the beginning.
    bool keep = src && src->is_playing() && !src->mute && src->clip == v.clip;
    if (!keep) {
      stop(v);
      it = voices_.erase(it);
      continue;
    }
    if (v.channel >= 0 && !Mix_Playing(v.channel)) v.channel = -1;  // a one-time clip ended
    if (v.channel >= 0) Mix_Volume(v.channel, mixer_volume(src->volume()));
    ++it;
  }
  for (pf::AudioSource* src : engine.audio_sources().items()) {
    if (!src->alive() || !src->is_playing() || src->mute || voices_.count(src)) continue;
    Mix_Chunk* c = chunk(src->clip);
    if (!c) continue;
    int ch = Mix_PlayChannel(-1, c, src->loop ? -1 : 0);
    // A one-time clip plays once per start; the entry remembers that it has.
    voices_[src] = {src, ch, src->clip};
    if (ch >= 0) Mix_Volume(ch, mixer_volume(src->volume()));
  }
  for (const pf::SoundCue& cue : cues) {
    Mix_Chunk* c = chunk(cue.clip);
    if (!c) continue;
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, mixer_volume(cue.volume));
  }
}

}  // namespace desk
