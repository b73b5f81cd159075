// A whole level of the table ridden by the autopilot headless, as the level table plays it: a
// fresh data folder, "Loading" and the race scene's load, the info box confirmed, `autopilot
// on`, the race to its success box. Level 0 is a 90-second Bike level, level 5 a 120-second
// Horse level. The budget for a 90-second level is 180 ms (500 times real time);
// `x_real_time` says how many times faster than its time limit a run went.
#include <benchmark/benchmark.h>

#include <chrono>

#include "race/level_table.h"
#include "tools/level_run.h"

namespace {

void ride(benchmark::State& state, int index) {
  const float limit = levels::row(index)->time_limit;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    levelrun::LevelRun run(index);
    bool ok = run.reach_info_box() && run.confirm_info_box() && run.command("autopilot on") &&
              run.ride_out(limit + 10).outcome == levelrun::Outcome::won;
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) state.SkipWithError("the autopilot did not win the level");
  }
  state.counters["x_real_time"] = limit * static_cast<double>(state.iterations()) / total;
}

void BM_BikeLevel0(benchmark::State& state) { ride(state, 0); }
void BM_HorseLevel5(benchmark::State& state) { ride(state, 5); }

}  // namespace

BENCHMARK(BM_BikeLevel0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorseLevel5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
