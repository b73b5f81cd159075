// The window's sound as a plain function of the game's: the audio sources and one-shot cues of
// each frame in, mono samples out. `AudioOut` feeds what it renders to the device; tests render
// a race into a buffer. Loops follow their source's volume and pitch (resampled, gliding over
// each block, so an engine's note rises without steps); a rhythm's beats are struck where its
// source's beat count passes them, each placed to the sample within the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "desktop/sounds.h"

namespace pf {
class Engine;
}

namespace desk {

// One playing source as the mixer hears it.
struct MixSource {
  uint64_t key = 0;     // the same source from frame to frame
  unsigned starts = 0;  // a change begins its clip again
  Sound sound = Sound::beep;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  double beats = -1;  // a rhythm's running count of cycles; below 0 it keeps a steady beat
};

struct MixCue {
  Sound sound = Sound::beep;
  float volume = 1;
};

struct MixInput {
  std::vector<MixSource> sources;
  std::vector<MixCue> cues;
  bool paused = false;  // the application's pause: silent, every clip held where it is
};

// What the seam asks to be heard now: every playing, unmuted source, and the cues (taken from
// the engine, so each is heard once).
MixInput mix_input(pf::Engine& engine);

class Mixer {
 public:
  explicit Mixer(int sample_rate);  // makes every clip at that rate
  int sample_rate() const { return rate_; }

  // The game's latest frame. Sources it no longer lists fall silent at once; cues start at
  // the next sample rendered. Safe against a render on another thread.
  void update(const MixInput& in);
  // The next `frames` samples, each in -1..1 (loud moments are rounded off, never clipped).
  void render(float* out, size_t frames);

 private:
  struct Clip {
    std::vector<float> samples;
    std::vector<Beat> rhythm;
  };
  struct Voice {
    MixSource want;            // the latest frame's state
    float volume = 0, pitch = 1;  // as the last block ended
    double pos = 0;            // into the clip, in samples
    double beat_now = -1;      // a rhythm's count as the last block ended
    bool done = false;         // a one-time clip played to its end
  };
  struct Grain {  // a one-shot: a cue or a beat
    Sound sound;
    float gain, rate;
    double pos = 0;
    size_t delay = 0;  // samples into the next block before it starts
  };
  const Clip& clip(Sound s) const { return clips_[static_cast<size_t>(s)]; }
  void render_voice(Voice& v, float* out, size_t frames);
  void strike_beats(Voice& v, size_t frames);
  // Adds a grain to `out`; false once it has played to its end.
  bool render_grain(Grain& g, float* out, size_t frames) const;

  int rate_;
  std::vector<Clip> clips_;  // by Sound
  std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Grain> grains_;
  bool paused_ = false;
};

}  // namespace desk
