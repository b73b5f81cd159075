// The riders at work headless: 90 seconds of the bike trial and of the horse trial ridden by
// the autopilot, scene load included, at the driver's 60 frames a second. The race's own
// budget for a 90-second level is 180 ms (500 times real time); `x_real_time` reports how many
// times faster than real time each run went.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/engine.h"
#include "riders/autopilot.h"

namespace {

void ride(benchmark::State& state, const char* scene) {
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    pf::Engine eng;
    eng.start(scene);
    Autopilot::switch_on(eng);
    for (int i = 0; i < 90 * 60; ++i) eng.frame(1.0f / 60);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_real_time"] = 90.0 * static_cast<double>(state.iterations()) / total;
}

void BM_BikeTrial90s(benchmark::State& state) { ride(state, "BikeTrial"); }
void BM_HorseTrial90s(benchmark::State& state) { ride(state, "HorseTrial"); }

}  // namespace

BENCHMARK(BM_BikeTrial90s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorseTrial90s)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
