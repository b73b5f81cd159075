#include "desktop/mixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/media/audio.h"

namespace desk {

namespace {

// Everything together a little under full scale; above the knee, loud moments are rounded
// off towards 1 instead of clipping.
constexpr float kMasterGain = 0.8f;
constexpr float kKnee = 0.7f;
// A beat count that jumps further than this in one block was reset, not ridden.
constexpr double kMaxBeatsPerBlock = 4;

float limit(float v) {
  float a = std::fabs(v);
  if (a <= kKnee) return v;
  float x = (a - kKnee) / (1 - kKnee);
  float over = kKnee + (1 - kKnee) * x / (1 + x);
  return v < 0 ? -over : over;
}

// The clip at a fractional place, read between its two nearest samples; a loop reads on
// round its end.
float sample_at(const std::vector<float>& s, double pos, bool loop) {
  auto i = static_cast<size_t>(pos);
  float frac = static_cast<float>(pos - static_cast<double>(i));
  size_t j = i + 1;
  if (j >= s.size()) j = loop ? 0 : i;
  return s[i] + (s[j] - s[i]) * frac;
}

}  // namespace

MixInput mix_input(pf::Engine& engine) {
  MixInput in;
  for (const pf::SoundCue& cue : engine.take_sound_cues()) in.cues.push_back({sound_for_clip(cue.clip), cue.volume});
  for (pf::AudioSource* src : engine.audio_sources().items()) {
    if (!src->alive() || !src->is_playing() || src->mute) continue;
    in.sources.push_back(
        {src->serial(), src->starts(), sound_for_clip(src->clip), src->loop, src->volume(), src->pitch, src->beats});
  }
  in.paused = engine.paused();
  return in;
}

Mixer::Mixer(int sample_rate) : rate_(sample_rate), clips_(std::size(kAllSounds)) {
  for (Sound s : kAllSounds) clips_[static_cast<size_t>(s)] = {synthesize(s, sample_rate), rhythm_of(s)};
  grains_.reserve(64);  // so the device's thread seldom allocates
}

void Mixer::update(const MixInput& in) {
  std::lock_guard hold(mutex_);
  std::vector<Voice> kept;
  kept.reserve(in.sources.size());
  for (const MixSource& src : in.sources) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.want.key == src.key; });
    bool same = it != voices_.end() && it->want.starts == src.starts && it->want.sound == src.sound;
    Voice v = same ? *it : Voice{};
    if (!same) {  // begun now: from the top, at its own volume and pitch, no beats behind it
      v.volume = src.volume;
      v.pitch = src.pitch;
      v.beat_now = src.beats >= 0 ? src.beats : -1e-9;
    } else if (v.want.beats < 0 && src.beats >= 0) {
      v.beat_now = src.beats;  // the game's count takes over from the steady one
    }
    v.want = src;
    kept.push_back(v);
  }
  voices_ = std::move(kept);
  for (const MixCue& cue : in.cues) grains_.push_back({cue.sound, cue.volume, 1});
  paused_ = in.paused;
}

void Mixer::strike_beats(Voice& v, size_t frames) {
  const Clip& c = clip(v.want.sound);
  double from = v.beat_now;
  double to = v.want.beats >= 0 ? v.want.beats
                                : from + kSteadyRhythm * static_cast<double>(frames) / static_cast<double>(rate_);
  v.beat_now = to;
  if (!(to > from) || to - from > kMaxBeatsPerBlock) return;  // standing, or a reset
  for (double cycle = std::floor(from); cycle <= to; ++cycle)
    for (const Beat& b : c.rhythm) {
      double at = cycle + b.at;
      if (at <= from || at > to) continue;
      auto delay = static_cast<size_t>((at - from) / (to - from) * static_cast<double>(frames));
      grains_.push_back({v.want.sound, v.want.volume * b.strength, v.want.pitch, 0, std::min(delay, frames - 1)});
    }
}

void Mixer::render_voice(Voice& v, float* out, size_t frames) {
  const Clip& c = clip(v.want.sound);
  const float v0 = v.volume, v1 = v.want.volume, p0 = v.pitch, p1 = v.want.pitch;
  v.volume = v1;
  v.pitch = p1;
  if (!c.rhythm.empty()) {
    strike_beats(v, frames);
    return;
  }
  const auto size = static_cast<double>(c.samples.size());
  if (v.done || size == 0) return;
  for (size_t i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    out[i] += (v0 + (v1 - v0) * t) * sample_at(c.samples, v.pos, v.want.loop);
    v.pos += std::max(0.0f, p0 + (p1 - p0) * t);
    if (v.pos >= size) {
      if (!v.want.loop) {
        v.done = true;
        return;
      }
      v.pos = std::fmod(v.pos, size);
    }
  }
}

bool Mixer::render_grain(Grain& g, float* out, size_t frames) const {
  const std::vector<float>& s = clip(g.sound).samples;
  size_t i = std::min(g.delay, frames);
  g.delay -= i;
  for (; i < frames; ++i) {
    if (g.pos >= static_cast<double>(s.size())) return false;
    out[i] += g.gain * sample_at(s, g.pos, false);
    g.pos += g.rate;
  }
  return g.pos < static_cast<double>(s.size());
}

void Mixer::render(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard hold(mutex_);
  if (paused_ || frames == 0) return;
  for (Voice& v : voices_) render_voice(v, out, frames);
  std::erase_if(grains_, [&](Grain& g) { return !render_grain(g, out, frames); });
  for (size_t i = 0; i < frames; ++i) out[i] = limit(out[i] * kMasterGain);
}

}  // namespace desk
