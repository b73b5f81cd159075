// One frame of a busy race scene: 2,000 active behaviours (200 of them running a sequence),
// 5,000 static trigger colliders spread over the track and 20 free bodies rolling among
// them on the ground. Budget: 0.3 ms median on one core. Every frame is timed on its own,
// so the counters give the median and the 99th percentile of single frames; peak_rss_MB is
// the process's peak resident size. BM_PhysicsStep times one physics step of the same scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

constexpr int kBehaviours = 2000;
constexpr int kSequences = 200;
constexpr int kBodies = 20;
constexpr int kTriggers = 5000;
constexpr float kWidth = 800, kDepth = 400;  // metres of track the triggers cover

// A small piece of per-frame work, as counters and timers do.
class Ticker : public pf::Behaviour {
 public:
  std::string_view type_name() const override { return "BenchTicker"; }
  float period = 1;
  float elapsed = 0;
  int ticks = 0;
  void update() override {
    elapsed += engine().delta_time();
    if (elapsed >= period) {
      elapsed -= period;
      ++ticks;
    }
  }
};

// A sequence that waits a frame, then a short while, over and over.
class Pulse : public pf::Behaviour {
 public:
  std::string_view type_name() const override { return "BenchPulse"; }
  double pause = 0.05;
  int beats = 0;
  void start() override { start_sequence(run()); }
  pf::Sequence run() {
    for (;;) {
      co_await pf::next_frame();
      ++beats;
      co_await pf::wait_seconds(pause);
    }
  }
};

// Rides a body around the track, wrapping at its edges, and counts the gates it crosses.
class Rider : public pf::Behaviour {
 public:
  std::string_view type_name() const override { return "BenchRider"; }
  int entered = 0, stayed = 0, left = 0;
  void update() override {
    pf::Transform& t = object().transform();
    pf::Vec3 p = t.position();
    bool wrapped = false;
    if (p.x < 0 || p.x > kWidth) {
      p.x = p.x < 0 ? p.x + kWidth : p.x - kWidth;
      wrapped = true;
    }
    if (p.z < 0 || p.z > kDepth) {
      p.z = p.z < 0 ? p.z + kDepth : p.z - kDepth;
      wrapped = true;
    }
    if (wrapped) t.set_position(p);
  }
  void on_trigger_enter(pf::Collider&) override { ++entered; }
  void on_trigger_stay(pf::Collider&) override { ++stayed; }
  void on_trigger_exit(pf::Collider&) override { ++left; }
};

// Deterministic numbers in [0, 1) so every run builds the same scene.
struct Lcg {
  uint64_t s = 0x9e3779b97f4a7c15ULL;
  float next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(s >> 40) / static_cast<float>(1ULL << 24);
  }
};

struct BusyScene {
  pf::Engine eng;
  std::vector<Rider*> riders;

  BusyScene() {
    Lcg rnd;
    auto& ground = eng.create_object("Ground");
    ground.transform().set_position({kWidth / 2, -0.5f, kDepth / 2});
    ground.add<pf::BoxCollider>().size = {kWidth + 100, 1, kDepth + 100};

    for (int i = 0; i < kTriggers; ++i) {
      auto& gate = eng.create_object("Gate" + std::to_string(i));
      gate.transform().set_position({rnd.next() * kWidth, 1, rnd.next() * kDepth});
      gate.transform().set_euler_angles({0, rnd.next() * 360, 0});
      auto& c = gate.add<pf::BoxCollider>();
      c.is_trigger = true;
      c.size = {1 + rnd.next() * 3, 2, 1 + rnd.next() * 3};
    }

    for (int i = 0; i < kBodies; ++i) {
      auto& bike = eng.create_object("Bike" + std::to_string(i));
      bike.transform().set_position({rnd.next() * kWidth, 0.5f, rnd.next() * kDepth});
      auto& rb = bike.add<pf::Rigidbody>();
      float angle = rnd.next() * 2 * pf::kPi;
      rb.velocity = {std::cos(angle) * 12, 0, std::sin(angle) * 12};
      bike.add<pf::SphereCollider>();
      riders.push_back(&bike.add<Rider>());
    }
    for (int i = 0; i < kSequences; ++i) {
      auto& o = eng.create_object("Pulse" + std::to_string(i));
      o.add<Pulse>().pause = 0.02 + 0.1 * rnd.next();
    }
    for (int i = kBodies + kSequences; i < kBehaviours; ++i) {
      auto& o = eng.create_object("Ticker" + std::to_string(i));
      o.add<Ticker>().period = 0.5f + rnd.next();
    }
    // Settle: starts run, sequences begin, bodies land.
    for (int i = 0; i < 120; ++i) eng.frame(1.0f / 60);
  }
};

BusyScene& scene() {
  static auto s = std::make_unique<BusyScene>();
  return *s;
}

double percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_Frame(benchmark::State& state) {
  BusyScene& s = scene();
  std::vector<double> us;
  us.reserve(static_cast<size_t>(state.max_iterations));
  long steps = 0, contacts_before = 0;
  for (Rider* r : s.riders) contacts_before += r->entered;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.eng.frame(1.0f / 60);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    steps += s.eng.steps_last_frame();
  }
  long contacts = -contacts_before;
  for (Rider* r : s.riders) contacts += r->entered;
  double frames = static_cast<double>(us.size());
  state.counters["frame_median_us"] = percentile(us, 0.5);
  state.counters["frame_p99_us"] = percentile(us, 0.99);
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  state.counters["gates_entered_per_s"] = static_cast<double>(contacts) / (frames / 60);
  state.counters["sequences"] = static_cast<double>(s.eng.running_sequences());
  state.counters["colliders"] = static_cast<double>(s.eng.physics().collider_count());
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PhysicsStep(benchmark::State& state) {
  BusyScene& s = scene();
  std::vector<double> us;
  us.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.eng.physics().step(pf::Engine::kFixedStep);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    // Keep the riders on the track as the frame would.
    for (Rider* r : s.riders) r->update();
  }
  state.counters["step_median_us"] = percentile(us, 0.5);
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
