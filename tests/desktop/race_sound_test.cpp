// The window's sound, rendered into buffers without a device: the clips and the names that
// pick them, the mixer on plain input (a loop's pitch, a rhythm's beats, cues, the pause, the
// ceiling), and whole races played headless with every frame's sources and cues mixed,
// checked for level and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/mixer.h"
#include "frame/run_state.h"
#include "platform/media/audio.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/motorbike.h"
#include "riders/horse_legs.h"
#include "tools/level_run.h"

namespace {

constexpr int kRate = 44100;
constexpr size_t kPerFrame = kRate / 60;  // the samples of one game frame

using desk::MixCue;
using desk::MixInput;
using desk::MixSource;
using desk::Sound;

// The fundamental of a stretch of a periodic sound, by its autocorrelation: the first peak
// (20 to 400 Hz) that matches nearly as well as the best one.
double fundamental(const float* x, size_t n, int rate) {
  const auto lo = static_cast<size_t>(rate / 400), hi = static_cast<size_t>(rate / 20);
  std::vector<double> r(hi + 1, 0);
  double best = 0;
  for (size_t lag = lo; lag <= hi && lag < n; ++lag) {
    double s = 0, e = 0;
    for (size_t i = 0; i + lag < n; ++i) {
      s += x[i] * x[i + lag];
      e += x[i] * x[i];
    }
    r[lag] = e > 0 ? s / e : 0;
    best = std::max(best, r[lag]);
  }
  for (size_t lag = lo; lag < hi; ++lag)
    if (best > 0 && r[lag] >= 0.9 * best) {
      while (lag < hi && r[lag + 1] > r[lag]) ++lag;  // up to the top of that peak
      return static_cast<double>(rate) / static_cast<double>(lag);
    }
  return 0;
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to && i < x.size(); ++i) s += x[i] * x[i];
  return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0;
}

// Where sounds start: the sample at which the signal's peak (held, falling away over 8 ms)
// rises past `threshold` and to twice its lowest since it last fell, at least 20 ms after the
// last start, below a quarter of that start's peak.
std::vector<size_t> onsets(const std::vector<float>& x, float threshold) {
  std::vector<size_t> out;
  float env = 0, peak = 0, low = 0;
  bool armed = true;
  const float fall = std::exp(-1.0f / (0.008f * kRate));
  for (size_t i = 0; i < x.size(); ++i) {
    env = std::max(std::fabs(x[i]), env * fall);
    if (armed) {
      low = std::min(low, env);
      if (env > threshold && env > 2 * low) {
        out.push_back(i);
        armed = false;
        peak = env;
      }
    } else {
      peak = std::max(peak, env);
      if (env < peak / 4 && i - out.back() > kRate / 50) {
        armed = true;
        low = env;
      }
    }
  }
  return out;
}

// Renders `frames` game frames of one fixed input, the input given each frame as the game
// would (cues only in the first).
std::vector<float> render_steady(desk::Mixer& m, MixInput in, int frames) {
  std::vector<float> out(kPerFrame * static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    m.update(in);
    in.cues.clear();
    m.render(out.data() + kPerFrame * static_cast<size_t>(f), kPerFrame);
  }
  return out;
}

TEST(Sounds, EachClipTheGamePlaysHasItsOwnSound) {
  const struct {
    const char* clip;
    Sound sound;
  } cases[] = {
      {"count_beep", Sound::beep},    {"count_beep_go", Sound::go},   {"ButtonClick", Sound::click},
      {"Tap", Sound::click},          {"coin", Sound::coin},          {"closecall", Sound::whoosh},
      {"HurdleKnock", Sound::hit},    {"HurdleCrash", Sound::hit},    {"BikeHit", Sound::hit},
      {"gallop", Sound::hoof},        {"HoofLanding", Sound::landing}, {"bike engine", Sound::engine},
      {"crowd", Sound::crowd},        {"cheer", Sound::cheer},        {"fail_horn", Sound::horn},
      {"music", Sound::music},        {"Purchase", Sound::purchase},  {"Claim", Sound::claim},
      {"NoSuchClip", Sound::beep},
  };
  for (const auto& c : cases) EXPECT_EQ(desk::sound_for_clip(c.clip), c.sound) << c.clip;
}

TEST(Sounds, EveryClipIsHeardWithinFullScaleAndEveryLoopMeetsItself) {
  for (Sound s : desk::kAllSounds) {
    SCOPED_TRACE(static_cast<int>(s));
    std::vector<float> clip = desk::synthesize(s, kRate);
    ASSERT_GT(clip.size(), static_cast<size_t>(kRate / 100));
    float peak = 0;
    for (float v : clip) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    if (s == Sound::engine || s == Sound::crowd || s == Sound::music) {
      EXPECT_LT(std::fabs(clip.back() - clip.front()), 0.05f) << "no click where the loop comes round";
    }
  }
}

TEST(Mixer, ALoopsPitchIsItsPlaybackRate) {
  for (float pitch : {0.8f, 1.6f, 3.2f}) {
    SCOPED_TRACE(pitch);
    desk::Mixer m(kRate);
    auto out = render_steady(m, {{{1, 1, Sound::engine, true, 1, pitch}}, {}, false}, 20);
    // The engine's note fires 45 times a second at pitch 1.
    EXPECT_NEAR(fundamental(out.data() + kRate / 10, kRate / 10, kRate), 45 * pitch, 45 * pitch * 0.04);
  }
}

TEST(Mixer, ARhythmBeatsWhereItsCountPassesAndStandsWithIt) {
  desk::Mixer m(kRate);
  // Two cycles a second for a second, then the count stands for half a second.
  std::vector<float> out;
  for (int f = 0; f < 90; ++f) {
    double beats = std::min(f, 60) / 30.0;
    m.update({{{7, 1, Sound::hoof, true, 1, 1, beats}}, {}, false});
    out.resize(out.size() + kPerFrame);
    m.render(out.data() + out.size() - kPerFrame, kPerFrame);
  }
  std::vector<size_t> got = onsets(out, 0.02f);
  // Cycles start at 0 (the count's first value: none behind it), so beats fall at each cycle's
  // 0.2 and 0.4, then at 1, 1.2, 1.4, then 2 exactly as it stands. Each block glides from
  // the count before its frame to the one after, so a beat sounds a frame after its count.
  std::vector<double> want = {0.2, 0.4, 1, 1.2, 1.4, 2};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(static_cast<double>(got[i]) / kRate, want[i] / 2 + 1.0 / 60, 0.0015) << "beat " << i;
  EXPECT_LT(rms(out, kRate + kRate / 5, out.size()), 1e-6) << "silent while it stands";
}

TEST(Mixer, CuesStartAtTheNextSampleAndThePauseHoldsEverything) {
  desk::Mixer m(kRate);
  std::vector<float> block(kPerFrame);
  m.update({{}, {{Sound::coin, 1}}, false});
  m.render(block.data(), kPerFrame);
  std::vector<size_t> first = onsets(block, 0.01f);
  ASSERT_FALSE(first.empty());
  EXPECT_LT(first.front(), static_cast<size_t>(kRate / 200)) << "within 5 ms of the cue";

  m.update({{}, {}, true});
  m.render(block.data(), kPerFrame);
  EXPECT_EQ(rms(block, 0, kPerFrame), 0) << "paused";
  m.update({{}, {}, false});
  m.render(block.data(), kPerFrame);
  EXPECT_GT(rms(block, 0, kPerFrame), 0.01) << "the chime goes on after the pause";
}

TEST(Mixer, EverythingAtOnceIsRoundedOffBelowFullScale) {
  desk::Mixer m(kRate);
  MixInput in;
  for (Sound s : desk::kAllSounds) {
    in.sources.push_back({static_cast<uint64_t>(s) + 1, 1, s, true, 1, 1});
    in.cues.push_back({s, 1});
  }
  auto out = render_steady(m, in, 30);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.7f);
  EXPECT_LT(peak, 1.0f);
}

TEST(Mixer, UpdatesAndRendersOnTwoThreads) {
  desk::Mixer m(kRate);
  std::thread device([&] {
    std::vector<float> block(1024);
    for (int i = 0; i < 200; ++i) m.render(block.data(), block.size());
  });
  for (int f = 0; f < 200; ++f)
    m.update({{{1, 1, Sound::engine, true, 0.5f, 1 + f / 100.0f}, {2, 1, Sound::hoof, true, 1, 1, f / 20.0}},
              {{Sound::coin, 0.5f}},
              false});
  device.join();
  std::vector<float> block(kPerFrame);
  m.render(block.data(), kPerFrame);
  EXPECT_GT(rms(block, 0, kPerFrame), 0.01);
}

// A race played headless, each frame's sources and cues mixed as the window would: the whole
// mix, and a mix of each source of interest alone.
struct RaceSound {
  levelrun::LevelRun run;
  desk::Mixer all{kRate}, alone{kRate};
  uint64_t alone_key = 0;
  std::vector<float> mix, solo;

  explicit RaceSound(int level) : run(level) {}
  bool start() { return run.reach_info_box() && run.confirm_info_box() && run.command("autopilot on"); }
  // One game frame, then its sound; `each` looks at the game after the frame.
  void frames(int n, const std::function<void(int)>& each = {}) {
    for (int f = 0; f < n; ++f) {
      run.engine().frame(levelrun::kFrame);
      if (each) each(f);
      MixInput in = desk::mix_input(run.engine());
      MixInput only;
      for (const MixSource& s : in.sources)
        if (s.key == alone_key) only.sources.push_back(s);
      all.update(in);
      alone.update(only);
      mix.resize(mix.size() + kPerFrame);
      solo.resize(solo.size() + kPerFrame);
      all.render(mix.data() + mix.size() - kPerFrame, kPerFrame);
      alone.render(solo.data() + solo.size() - kPerFrame, kPerFrame);
    }
  }
  uint64_t key_of(const char* name) {
    pf::GameObject* o = run.engine().find(name);
    auto* src = o ? o->get<pf::AudioSource>() : nullptr;
    return src ? src->serial() : 0;
  }
};

void expect_heard_not_clipped(const std::vector<float>& mix) {
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(rms(mix, 0, mix.size()), 0.03) << "heard";
  EXPECT_LT(peak, 0.999f) << "never clipped";
}

TEST(RaceSound, TheEngineRisesWithTheBikesSpeed) {
  RaceSound race(0);
  ASSERT_TRUE(race.start());
  race.alone_key = race.key_of("BikeSound");
  ASSERT_NE(race.alone_key, 0u);
  std::vector<float> speed;
  race.frames(25 * 60, [&](int) {
    pf::GameObject* p = race.run.engine().find_with_tag("Player");
    auto* c = p ? p->get<pf::MotorbikeController>() : nullptr;
    speed.push_back(c ? std::fabs(c->forward_speed) / c->top_speed : 0);
  });
  expect_heard_not_clipped(race.mix);

  // The engine's note, a tenth of a second at a time, slow against fast.
  std::vector<double> slow, fast;
  for (size_t f = 30; f + 6 < speed.size(); f += 6) {
    double hz = fundamental(race.solo.data() + f * kPerFrame, 6 * kPerFrame, kRate);
    if (speed[f] < 0.2f) slow.push_back(hz);
    if (speed[f] > 0.8f) fast.push_back(hz);
  }
  ASSERT_GE(slow.size(), 3u) << "it stood, then rode";
  ASSERT_GE(fast.size(), 3u);
  std::sort(slow.begin(), slow.end());
  std::sort(fast.begin(), fast.end());
  EXPECT_GT(fast[fast.size() / 2], 2.5 * slow[slow.size() / 2]) << "idle to near the redline";
}

TEST(RaceSound, EachCoinChimesWithinAFrameOfItsPickup) {
  RaceSound race(0);
  ASSERT_TRUE(race.start());
  race.alone_key = race.key_of("PickSound");
  ASSERT_NE(race.alone_key, 0u);
  std::vector<size_t> picked;  // the frames coins were taken in
  int coins = 0;
  race.frames(45 * 60, [&](int f) {
    int now = RunState::of(race.run.engine()).Coins;
    if (now > coins) picked.push_back(static_cast<size_t>(f));
    coins = now;
  });
  ASSERT_GE(picked.size(), 5u);
  // The chime's opening, as a cue plays it.
  desk::Mixer cue(kRate);
  std::vector<float> chime(kPerFrame);
  cue.update({{}, {{Sound::coin, 1}}, false});
  cue.render(chime.data(), kPerFrame);
  // The sound of the frame a coin was taken in begins with the chime, from its first sample.
  for (size_t f : picked) {
    float worst = 0;
    for (size_t i = 0; i < kPerFrame; ++i) worst = std::max(worst, std::fabs(race.solo[f * kPerFrame + i] - chime[i]));
    EXPECT_LT(worst, 1e-5f) << "the coin taken in frame " << f;
  }
}

TEST(RaceSound, HoofbeatsComeThreeAStrideInTimeWithTheGaitAndEachLeapLandsWithAThud) {
  RaceSound race(5);
  ASSERT_TRUE(race.start());
  race.run.engine().events().take();
  pf::GameObject* hoofs = race.run.engine().find("HorsePlayer")->find_child("HorseSoundWalk");
  ASSERT_NE(hoofs, nullptr);
  race.alone_key = hoofs->get<pf::AudioSource>()->serial();
  ASSERT_NE(race.alone_key, 0u);
  // The gait as the legs run it: strides so far after each frame, and whether the horse was
  // off the ground (its beats held).
  std::vector<double> gait;
  std::vector<bool> air;
  float last = -1;
  // The frames a leap touched down in (after a tenth of a second or more off the ground), and
  // those a thud was played in.
  std::vector<int> touchdowns, thuds;
  int off_ground = 0;
  race.frames(40 * 60, [&](int f) {
    for (const std::string& e : race.run.engine().events().take())
      if (e.rfind("sound HoofLanding", 0) == 0) thuds.push_back(f);
    pf::GameObject* horse = race.run.engine().find("HorsePlayer");
    const HorseLegs* legs = nullptr;
    for (const pf::GameObject* c : horse->children())
      if (c->active_in_hierarchy() && (legs = c->get<HorseLegs>())) break;
    auto* motor = horse->get<pf::CharacterMotor>();
    double so_far = gait.empty() ? 0 : gait.back();
    if (legs && last >= 0) so_far += legs->phase >= last ? legs->phase - last : legs->phase + 1 - last;
    last = legs ? legs->phase : -1;
    gait.push_back(so_far);
    air.push_back((motor && !motor->grounded) || (legs && legs->jumpTime >= 0));
    const bool grounded = !motor || motor->grounded;
    if (grounded && off_ground >= 6) touchdowns.push_back(f);
    off_ground = grounded ? 0 : off_ground + 1;
  });
  ASSERT_GE(touchdowns.size(), 2u) << "it leapt";
  EXPECT_EQ(thuds, touchdowns);
  expect_heard_not_clipped(race.mix);
  ASSERT_GT(gait.back(), 20) << "it galloped";

  // The gait at a sample: the block after frame f glides from the count before it to the one after.
  auto gait_at = [&](size_t sample, size_t& frame) {
    frame = sample / kPerFrame;
    double before = frame > 0 ? gait[frame - 1] : 0;
    return before + (gait[frame] - before) * static_cast<double>(sample % kPerFrame) / kPerFrame;
  };
  std::vector<size_t> beats = onsets(race.solo, 0.05f);
  int strides = 0;
  for (size_t i = 0; i + 3 < beats.size(); ++i) {
    size_t f0 = 0, f1 = 0;
    double from = gait_at(beats[i], f0), to = gait_at(beats[i + 3], f1);
    if (std::find(air.begin() + static_cast<std::ptrdiff_t>(f0) - 1, air.begin() + static_cast<std::ptrdiff_t>(f1) + 1,
                  true) != air.begin() + static_cast<std::ptrdiff_t>(f1) + 1)
      continue;  // a leap between: its beats were held
    EXPECT_NEAR(to - from, 1, 0.03) << "beats " << i << " to " << i + 3;
    ++strides;
  }
  EXPECT_GT(strides, 30);
}

}  // namespace
