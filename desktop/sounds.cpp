/*
 * Builds every sound as a buffer of float samples, from sums of sines and noise shaped by decaying
 * envelopes. A clip name goes through sound_for_clip to become a Sound, and synthesize runs the
 * matching generator and clamps its result. Most generators start from a silent buffer made by
 * blank, and the melodic ones mix notes into it with add_note. No state is kept between calls, and
 * the noise generators use fixed seeds, so a sound comes out the same on each call at a given
 * rate.
 */
#include "desktop/sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

namespace desk {

namespace {

constexpr float kTau = 6.2831853f;

// Table order decides ties, because the first word found in the clip name wins: "CoinClick" plays
// click, as "click" stands before "coin". Words must be lower case, since the name is lowered
// before the search.
struct Keyword {
  const char* word;
  Sound sound;
};
constexpr Keyword kKeywords[] = {
    {"click", Sound::click}, {"button", Sound::click}, {"tap", Sound::click},    {"coin", Sound::coin},
    {"reward", Sound::coin}, {"gold", Sound::coin},    {"collect", Sound::coin}, {"hoof", Sound::hoof},
    {"horse", Sound::hoof},  {"gallop", Sound::hoof},  {"engine", Sound::engine}, {"motor", Sound::engine},
    {"bike", Sound::engine}, {"crowd", Sound::crowd},  {"cheer", Sound::crowd},  {"music", Sound::music},
    {"theme", Sound::music}, {"song", Sound::music},
};

// The length is cut to whole samples: 0.25 s at 22050 Hz is 5512.5, which gives 5512.
std::vector<float> blank(float seconds, int rate) {
  return std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

float t_of(size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// A note added in at `start` seconds: a sine with a few overtones and a plucked envelope.
void add_note(std::vector<float>& out, int rate, float start, float length, float freq, float amp, float decay) {
  auto first = static_cast<size_t>(start * static_cast<float>(rate));
  auto count = static_cast<size_t>(length * static_cast<float>(rate));
  // The second test cuts off a note that would run past the end of the buffer.
  for (size_t k = 0; k < count && first + k < out.size(); ++k) {
    float t = t_of(k, rate);
    // The level climbs from 0 over the first 5 ms and falls towards 0 over the last 20 ms; a
    // sudden step at either end would be heard as a click.
    float attack = std::min(1.0f, t / 0.005f);
    float release = std::min(1.0f, (length - t) / 0.02f);
    float env = attack * release * std::exp(-t * decay);
    float s = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t) + 0.1f * std::sin(kTau * 3 * freq * t);
    // Dividing by 1.4, the sum of the partial weights 1 + 0.3 + 0.1, keeps one note within `amp`.
    // Adding instead of assigning lets notes overlap.
    out[first + k] += amp * env * s / 1.4f;
  }
}

std::vector<float> beep(int rate) {
  auto out = blank(0.15f, rate);
  add_note(out, rate, 0, 0.15f, 880, 0.35f, 18);
  return out;
}

std::vector<float> click(int rate) {
  auto out = blank(0.03f, rate);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-1, 1);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate);
    // By the end, at 0.03 s, the envelope is down to exp(-5.4), about 0.005, so no separate
    // release is needed.
    out[i] = (0.5f * std::sin(kTau * 2000 * t) + 0.3f * noise(rng)) * std::exp(-t * 180);
  }
  return out;
}

std::vector<float> coin(int rate) {
  auto out = blank(0.45f, rate);
  add_note(out, rate, 0, 0.09f, 988, 0.4f, 6);     // B5
  // Starts 10 ms before the first note ends, so the two run together, and ends with the buffer at
  // 0.45 s.
  add_note(out, rate, 0.08f, 0.37f, 1319, 0.4f, 7);  // E6
  return out;
}

// A gallop: three quick beats and a rest, twice a second.
std::vector<float> hoof(int rate) {
  auto out = blank(1.0f, rate);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> noise(-1, 1);
  // Each knock lasts 0.09 s, less than the 0.11 s between beats, so knocks never overlap; the last
  // ends at 0.81 s, inside the loop.
  for (float beat : {0.0f, 0.11f, 0.22f, 0.5f, 0.61f, 0.72f}) {
    auto first = static_cast<size_t>(beat * static_cast<float>(rate));
    float lp = 0;
    for (size_t k = 0; k < static_cast<size_t>(0.09f * static_cast<float>(rate)) && first + k < out.size(); ++k) {
      float t = t_of(k, rate);
      lp += 0.25f * (noise(rng) - lp);  // darker noise for the knock
      out[first + k] += (0.55f * std::sin(kTau * 110 * t) * std::exp(-t * 45) + 0.5f * lp * std::exp(-t * 90));
    }
  }
  return out;
}

// A low hum: whole cycles of every partial fit the loop, so its ends meet.
std::vector<float> engine(int rate) {
  auto out = blank(1.0f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate);
    // Swings the loudness between 0.5 and 1 thirty times a second. Like the partials, this rate
    // must stay a whole number of cycles per loop.
    float firing = 0.75f + 0.25f * std::sin(kTau * 30 * t);
    float s = 0.5f * std::sin(kTau * 60 * t) + 0.3f * std::sin(kTau * 120 * t) + 0.15f * std::sin(kTau * 180 * t) +
              0.08f * std::sin(kTau * 240 * t);
    out[i] = 0.4f * firing * s;
  }
  return out;
}

// Murmuring noise that swells; the tail is blended into the head so the loop has no seam.
std::vector<float> crowd(int rate) {
  const float seconds = 3, fade = 0.25f;
  auto n = static_cast<size_t>(seconds * static_cast<float>(rate));
  auto f = static_cast<size_t>(fade * static_cast<float>(rate));
  // The extra `f` samples carry the noise on past the loop's end, to be blended into its head.
  std::vector<float> raw(n + f);
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> noise(-1, 1);
  float lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    float t = t_of(i, rate);
    lp1 += 0.08f * (noise(rng) - lp1);
    lp2 += 0.3f * (lp1 - lp2);
    float swell = 0.7f + 0.3f * std::sin(kTau * t / seconds);
    raw[i] = 1.4f * lp2 * swell;
  }
  std::vector<float> out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < f; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(f);
    // At i = 0 the weight is 0, so out[0] is raw[n], the sample that follows the loop's last one,
    // raw[n - 1]. The head's own noise then takes over as w nears 1.
    out[i] = out[i] * w + raw[n + i] * (1 - w);
  }
  return out;
}

// Two bars at 120 beats a minute: a bass line and a little tune, every note ending before the
// loop does.
std::vector<float> music(int rate) {
  auto out = blank(4.0f, rate);
  // Note 69 is 440 Hz and every 12 steps double the pitch, so 57 gives 220 Hz and 45 gives 110 Hz.
  auto hz = [](int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); };
  const int bass[] = {45, 45, 52, 52, 50, 50, 52, 40};  // one a beat
  for (int i = 0; i < 8; ++i) add_note(out, rate, 0.5f * static_cast<float>(i), 0.45f, hz(bass[i]), 0.3f, 3);
  const int tune[] = {69, 72, 76, 72, 74, 77, 76, 72, 71, 74, 72, 69, 71, 68, 69, 0};  // eighths; 0 rests
  for (int i = 0; i < 16; ++i)
    if (tune[i]) add_note(out, rate, 0.25f * static_cast<float>(i), 0.22f, hz(tune[i]), 0.18f, 5);
  return out;
}

}  // namespace

Sound sound_for_clip(std::string_view clip) {
  std::string lower(clip);
  // Taking the character as unsigned matters: std::tolower is undefined for negative values, which
  // bytes above 127 may be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Keyword& k : kKeywords)
    if (lower.find(k.word) != std::string::npos) return k.sound;
  return Sound::beep;
}

// `rate` must not be negative, as it is turned into an unsigned sample count; 0 gives an empty
// buffer.
std::vector<float> synthesize(Sound s, int rate) {
  std::vector<float> out;
  switch (s) {
    case Sound::beep: out = beep(rate); break;
    case Sound::click: out = click(rate); break;
    case Sound::coin: out = coin(rate); break;
    case Sound::hoof: out = hoof(rate); break;
    case Sound::engine: out = engine(rate); break;
    case Sound::crowd: out = crowd(rate); break;
    case Sound::music: out = music(rate); break;
  }
  // The mixes can pass full scale on paper: the weights in hoof add up to 1.05 and those in crowd
  // to 1.4.
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

}  // namespace desk
