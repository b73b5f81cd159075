#include "desktop/sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>

namespace desk {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTau = 2 * kPi;

// First match wins, so the longer names come before the words inside them ("beep_go" before
// "beep", "land" before "hoof").
struct Keyword {
  const char* word;
  Sound sound;
};
constexpr Keyword kKeywords[] = {
    {"beep_go", Sound::go},      {"beep", Sound::beep},       {"click", Sound::click},      {"button", Sound::click},
    {"tap", Sound::click},       {"purchase", Sound::purchase}, {"buy", Sound::purchase},   {"claim", Sound::claim},
    {"coin", Sound::coin},       {"reward", Sound::coin},     {"gold", Sound::coin},        {"collect", Sound::coin},
    {"closecall", Sound::whoosh}, {"whoosh", Sound::whoosh},  {"hurdle", Sound::hit},       {"crash", Sound::hit},
    {"knock", Sound::hit},       {"hit", Sound::hit},         {"land", Sound::landing},     {"thud", Sound::landing},
    {"hoof", Sound::hoof},       {"horse", Sound::hoof},      {"gallop", Sound::hoof},      {"engine", Sound::engine},
    {"motor", Sound::engine},    {"bike", Sound::engine},     {"cheer", Sound::cheer},      {"crowd", Sound::crowd},
    {"horn", Sound::horn},       {"fail", Sound::horn},       {"music", Sound::music},      {"theme", Sound::music},
    {"song", Sound::music},
};

// The length is cut to whole samples: 0.25 s at 22050 Hz is 5512.5, which gives 5512.
std::vector<float> blank(float seconds, int rate) {
  return std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

float t_of(size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }
size_t at_sample(float seconds, int rate) { return static_cast<size_t>(seconds * static_cast<float>(rate)); }
float hz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// White noise from a generator of the sound's own, so every start-up makes the same clips.
class Noise {
 public:
  explicit Noise(unsigned seed) : rng_(seed) {}
  float operator()() { return dist_(rng_); }
  float uniform(float lo, float hi) { return lo + (hi - lo) * (dist_(rng_) + 1) / 2; }

 private:
  std::mt19937 rng_;
  std::uniform_real_distribution<float> dist_{-1, 1};
};

// A note added in at `start` seconds: a sine with a few overtones and a plucked envelope.
void add_note(std::vector<float>& out, int rate, float start, float length, float freq, float amp, float decay) {
  size_t first = at_sample(start, rate), count = at_sample(length, rate);
  for (size_t k = 0; k < count && first + k < out.size(); ++k) {
    float t = t_of(k, rate);
    float attack = std::min(1.0f, t / 0.005f);
    float release = std::min(1.0f, (length - t) / 0.02f);
    float env = attack * release * std::exp(-t * decay);
    float s = std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t) + 0.1f * std::sin(kTau * 3 * freq * t);
    out[first + k] += amp * env * s / 1.4f;
  }
}

// A body blow: a sine falling from `from` to `to` Hz as it dies away.
void add_thump(std::vector<float>& out, int rate, float start, float length, float from, float to, float amp) {
  size_t first = at_sample(start, rate), count = at_sample(length, rate);
  float phase = 0;
  for (size_t k = 0; k < count && first + k < out.size(); ++k) {
    float t = t_of(k, rate);
    float f = to + (from - to) * std::exp(-t * 18);
    phase += kTau * f / static_cast<float>(rate);
    float env = std::min(1.0f, t / 0.002f) * std::exp(-t * 9 / length);
    out[first + k] += amp * env * std::sin(phase);
  }
}

// Noise through a one-pole low-pass: `bright` near 1 is a hiss, near 0 a rumble.
void add_noise(std::vector<float>& out, int rate, float start, float length, float amp, float decay, float bright,
               Noise& noise) {
  size_t first = at_sample(start, rate), count = at_sample(length, rate);
  float lp = 0;
  for (size_t k = 0; k < count && first + k < out.size(); ++k) {
    float t = t_of(k, rate);
    lp += bright * (noise() - lp);
    float env = std::min(1.0f, t / 0.002f) * std::exp(-t * decay) * std::min(1.0f, (length - t) / 0.01f);
    out[first + k] += amp * env * lp;
  }
}

std::vector<float> beep(int rate) {
  auto out = blank(0.15f, rate);
  add_note(out, rate, 0, 0.15f, 880, 0.35f, 18);  // A5
  return out;
}

// The last beat of the count: an octave up, longer, with a fifth above it.
std::vector<float> go(int rate) {
  auto out = blank(0.5f, rate);
  add_note(out, rate, 0, 0.5f, 1760, 0.4f, 5);    // A6
  add_note(out, rate, 0, 0.5f, 2637, 0.12f, 7);   // E7
  return out;
}

std::vector<float> click(int rate) {
  auto out = blank(0.03f, rate);
  Noise noise(7);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate);
    out[i] = (0.5f * std::sin(kTau * 2000 * t) + 0.3f * noise()) * std::exp(-t * 180);
  }
  return out;
}

// A bright two-note chime.
std::vector<float> coin(int rate) {
  auto out = blank(0.45f, rate);
  add_note(out, rate, 0, 0.09f, 988, 0.4f, 6);       // B5
  add_note(out, rate, 0.08f, 0.37f, 1319, 0.4f, 7);  // E6
  return out;
}

// Air rushing past: noise whose brightness rises and falls.
std::vector<float> whoosh(int rate) {
  auto out = blank(0.4f, rate);
  Noise noise(31);
  float lp = 0, lp2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate) / 0.4f;
    float shape = std::sin(kPi * std::min(t, 1.0f));
    lp += (0.04f + 0.3f * shape) * (noise() - lp);
    lp2 += 0.5f * (lp - lp2);
    out[i] = 0.9f * shape * shape * lp2;
  }
  return out;
}

// A thump with a crunch: the blow, then splintering bursts of brighter noise.
std::vector<float> hit(int rate) {
  auto out = blank(0.45f, rate);
  Noise noise(13);
  add_thump(out, rate, 0, 0.3f, 150, 48, 0.7f);
  const float bursts[][2] = {{0, 0.45f}, {0.018f, 0.35f}, {0.045f, 0.3f}, {0.08f, 0.22f}, {0.13f, 0.14f}};
  for (const auto& b : bursts) add_noise(out, rate, b[0], 0.12f, b[1], 30, 0.55f, noise);
  return out;
}

// A hoof on the ground: a falling knock and the grit it throws up.
struct Knock {
  float start, length, from, to, amp, grit, grit_decay, grit_bright;
};
void add_knock(std::vector<float>& out, int rate, const Knock& k, Noise& noise) {
  add_thump(out, rate, k.start, k.length, k.from, k.to, k.amp);
  add_noise(out, rate, k.start, 0.7f * k.length, k.grit, k.grit_decay, k.grit_bright, noise);
}

// One hoof on the turf: short, over before the next.
std::vector<float> hoof(int rate) {
  auto out = blank(0.05f, rate);
  Noise noise(11);
  add_knock(out, rate, {0, 0.05f, 200, 100, 0.55f, 0.5f, 120, 0.25f}, noise);
  return out;
}

// Landing from a leap: the fore hooves, then the hind ones, heavier than a stride.
std::vector<float> landing(int rate) {
  auto out = blank(0.4f, rate);
  Noise noise(17);
  add_knock(out, rate, {0, 0.3f, 120, 42, 0.75f, 0.5f, 25, 0.15f}, noise);
  add_knock(out, rate, {0.07f, 0.25f, 110, 45, 0.5f, 0.3f, 30, 0.2f}, noise);
  return out;
}

// A single's firing pulses at 45 a second, each ringing the exhaust; whole pulses fill the
// second, so the loop's ends meet at any pitch the mixer plays it.
std::vector<float> engine(int rate) {
  auto out = blank(1.0f, rate);
  Noise noise(5);
  const float firing = 45, period = 1 / firing;
  float lp = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate);
    float in_pulse = std::fmod(t, period);
    float ring = std::exp(-in_pulse * 160);
    lp += 0.2f * (noise() - lp);
    float s = 0.55f * std::sin(kTau * firing * t) + 0.3f * std::sin(kTau * 2 * firing * t + 0.6f) +
              0.35f * ring * std::sin(kTau * 4 * firing * t) + 0.15f * ring * std::sin(kTau * 7 * firing * t) +
              0.25f * ring * lp;
    out[i] = 0.55f * s;
  }
  return out;
}

// Murmuring noise that swells; the tail is blended into the head so the loop has no seam.
std::vector<float> crowd(int rate) {
  const float seconds = 3, fade = 0.25f;
  auto n = static_cast<size_t>(seconds * static_cast<float>(rate));
  auto f = static_cast<size_t>(fade * static_cast<float>(rate));
  std::vector<float> raw(n + f);
  Noise noise(23);
  float lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    float t = t_of(i, rate);
    lp1 += 0.08f * (noise() - lp1);
    lp2 += 0.3f * (lp1 - lp2);
    float swell = 0.7f + 0.3f * std::sin(kTau * t / seconds);
    raw[i] = 1.4f * lp2 * swell;
  }
  std::vector<float> out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < f; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(f);
    out[i] = out[i] * w + raw[n + i] * (1 - w);
  }
  return out;
}

// The finish crowd: a roar that swells up, voices whooping over it and hands clapping, dying
// away after three seconds.
std::vector<float> cheer(int rate) {
  const float seconds = 3.4f;
  auto out = blank(seconds, rate);
  Noise noise(29);
  float lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = t_of(i, rate);
    float swell = std::min(1.0f, t / 0.7f) * std::min(1.0f, (seconds - t) / 1.2f);
    lp1 += 0.25f * (noise() - lp1);
    lp2 += 0.35f * (lp1 - lp2);
    out[i] += 0.9f * swell * swell * (lp1 - 0.6f * lp2);
  }
  for (int v = 0; v < 9; ++v) {  // whoops: rising glides with a wobble
    float start = noise.uniform(0.3f, 2.0f), length = noise.uniform(0.35f, 0.6f);
    float from = noise.uniform(420, 620), to = from * noise.uniform(1.3f, 1.6f);
    size_t first = at_sample(start, rate);
    float phase = 0;
    for (size_t k = 0; k < at_sample(length, rate) && first + k < out.size(); ++k) {
      float t = t_of(k, rate), x = t / length;
      float f = from + (to - from) * std::min(1.0f, x * 1.6f) + 12 * std::sin(kTau * 6 * t);
      phase += kTau * f / static_cast<float>(rate);
      float env = std::sin(kPi * x);
      out[first + k] += 0.07f * env * (std::sin(phase) + 0.4f * std::sin(2 * phase));
    }
  }
  for (int c = 0; c < 70; ++c)  // claps
    add_noise(out, rate, noise.uniform(0.15f, 2.6f), 0.02f, noise.uniform(0.15f, 0.3f), 200, 0.8f, noise);
  return out;
}

// The race lost: two falling notes on a reedy horn.
std::vector<float> horn(int rate) {
  auto out = blank(1.0f, rate);
  const struct {
    float start, length, freq;
  } notes[] = {{0, 0.32f, 392}, {0.34f, 0.62f, 311}};  // G4, E flat 4
  for (const auto& n : notes) {
    size_t first = at_sample(n.start, rate);
    for (size_t k = 0; k < at_sample(n.length, rate) && first + k < out.size(); ++k) {
      float t = t_of(k, rate);
      float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (n.length - t) / 0.08f);
      float f = n.freq * (1 + 0.006f * std::sin(kTau * 5 * t));
      float s = 0;
      for (int h = 1; h <= 6; ++h) s += std::sin(kTau * f * static_cast<float>(h) * t) / static_cast<float>(h);
      out[first + k] += 0.3f * env * s;
    }
  }
  return out;
}

// Four bars at 120 beats a minute: C, G, A minor, F. A bass line on the beats, a little tune in
// eighths, a kick on one and three, a snare on two and four, hats on every eighth; every note
// ends before the loop does.
std::vector<float> music(int rate) {
  auto out = blank(8.0f, rate);
  Noise noise(3);
  const int roots[] = {36, 43, 45, 41};  // C2 G2 A2 F2
  for (int bar = 0; bar < 4; ++bar)
    for (int beat = 0; beat < 4; ++beat) {
      float at = 2.0f * static_cast<float>(bar) + 0.5f * static_cast<float>(beat);
      int note = roots[bar] + (beat == 2 ? 7 : 0);  // root, root, fifth, root
      add_note(out, rate, at, 0.45f, hz(note), 0.32f, 4);
    }
  const int tune[] = {72, 76, 79, 76, 77, 76, 74, 72,   // 0 rests
                      71, 74, 79, 74, 76, 74, 71, 67,   //
                      69, 72, 76, 72, 74, 72, 71, 69,   //
                      65, 69, 72, 77, 76, 74, 72, 0};
  for (int i = 0; i < 32; ++i)
    if (tune[i]) add_note(out, rate, 0.25f * static_cast<float>(i), 0.22f, hz(tune[i]), 0.16f, 5);
  for (int beat = 0; beat < 16; ++beat) {
    float at = 0.5f * static_cast<float>(beat);
    if (beat % 2 == 0) add_thump(out, rate, at, 0.2f, 130, 50, 0.45f);
    else add_noise(out, rate, at, 0.15f, 0.28f, 28, 0.6f, noise);
  }
  for (int e = 0; e < 32; ++e)
    add_noise(out, rate, 0.25f * static_cast<float>(e), 0.04f, e % 2 ? 0.06f : 0.1f, 90, 0.95f, noise);
  return out;
}

// A purchase: the till's clack, then a bell chord that rings on.
std::vector<float> purchase(int rate) {
  auto out = blank(0.8f, rate);
  Noise noise(37);
  add_noise(out, rate, 0, 0.05f, 0.4f, 80, 0.7f, noise);
  add_note(out, rate, 0.05f, 0.75f, 1319, 0.3f, 4);  // E6
  add_note(out, rate, 0.05f, 0.75f, 1661, 0.2f, 4);  // G sharp 6
  add_note(out, rate, 0.05f, 0.75f, 1976, 0.2f, 5);  // B6
  add_note(out, rate, 0.12f, 0.6f, 2637, 0.12f, 6);  // E7
  return out;
}

// A claim: a quick rising arpeggio and a sparkle on top.
std::vector<float> claim(int rate) {
  auto out = blank(0.9f, rate);
  const int notes[] = {72, 76, 79, 84};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i)
    add_note(out, rate, 0.07f * static_cast<float>(i), 0.9f - 0.07f * static_cast<float>(i), hz(notes[i]), 0.22f, 5);
  add_note(out, rate, 0.3f, 0.5f, hz(96), 0.08f, 9);  // C8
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

std::vector<float> synthesize(Sound s, int rate) {
  std::vector<float> out;
  switch (s) {
    case Sound::beep: out = beep(rate); break;
    case Sound::go: out = go(rate); break;
    case Sound::click: out = click(rate); break;
    case Sound::coin: out = coin(rate); break;
    case Sound::whoosh: out = whoosh(rate); break;
    case Sound::hit: out = hit(rate); break;
    case Sound::hoof: out = hoof(rate); break;
    case Sound::landing: out = landing(rate); break;
    case Sound::engine: out = engine(rate); break;
    case Sound::crowd: out = crowd(rate); break;
    case Sound::cheer: out = cheer(rate); break;
    case Sound::horn: out = horn(rate); break;
    case Sound::music: out = music(rate); break;
    case Sound::purchase: out = purchase(rate); break;
    case Sound::claim: out = claim(rate); break;
  }
  for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
  return out;
}

std::vector<Beat> rhythm_of(Sound s) {
  if (s == Sound::hoof) return {{0.0f, 0.7f}, {0.2f, 0.85f}, {0.4f, 1.0f}};
  return {};
}

}  // namespace desk
