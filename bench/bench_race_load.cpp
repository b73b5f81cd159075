// The race scene built in the background, headless, as the "Loading" scene builds it: one
// part of the scene a frame, the loader's bar following the parts built. Budget: 100 ms in
// all, in at least 10 progress steps that follow the work, with no step holding most of it.
//
// A run opens the main menu in a fresh engine, then "Loading", and times every frame from
// there until "Race" is the active scene (the last frame builds the last part and switches scenes). The counters are medians
// over the runs: the whole load (wall time, and the thread's processor time, which other
// processes on a shared machine change less), the number of steps (frames that raised the progress), the
// longest step and its share of the load. Set BRINDLE_BENCH_STEPS=1 to print every run's
// steps (time and the progress after it) to stderr.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "frame/run_state.h"
#include "frame/scene_loading.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 1000;  // a load that never ends is reported, not waited for

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Processor time of this thread, in ms: the load's work, whatever else runs on the machine.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Step {
  double ms, cpu_ms;
  float progress;  // after the frame
};

struct LoadRun {
  std::vector<Step> steps;  // every frame of the load
  bool finished = false;
  size_t objects = 0, renderers = 0;  // in the loaded scene
};

// `mode` 0 is Bike Mode, 1 Horse Mode, each on its saved level 0 (the build is the same
// forty levels either way; the mode picks the riders set up).
LoadRun load_once(int mode) {
  static std::atomic<int> counter{0};
  const auto dir = std::filesystem::temp_directory_path() /
                   ("brindle-bench-race-load-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  LoadRun run;
  {
    pf::Engine eng(pf::EngineConfig{dir.string()});
    RunState::of(eng).choice = mode;
    (mode ? keys::Tutorial2 : keys::Tutorial).set(eng.prefs(), 1);
    // As a player gets there: the main menu first (its pictures are painted by then), then
    // "Loading", whose first frame starts the race's load.
    eng.start("MainMenu");
    for (int i = 0; i < 30; ++i) eng.frame(kFrame);
    eng.load_scene("Loading");
    eng.frame(kFrame);
    for (int i = 0; i < kMaxFrames; ++i) {
      const loadingscene* loader = eng.find_of_type<loadingscene>();
      const double c0 = thread_cpu_ms();
      auto t0 = std::chrono::steady_clock::now();
      eng.frame(kFrame);
      auto t1 = std::chrono::steady_clock::now();
      const double c1 = thread_cpu_ms();
      const bool switched = eng.active_scene_name() == "Race";
      loader = switched ? nullptr : eng.find_of_type<loadingscene>();
      run.steps.push_back({std::chrono::duration<double, std::milli>(t1 - t0).count(), c1 - c0,
                           switched ? 1.0f : (loader ? loader->progress() : 0.0f)});
      if (switched) {
        run.finished = true;
        run.objects = eng.active_scene()->objects().size();
        run.renderers = eng.renderers().items().size();
        break;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return run;
}

void BM_RaceLoad(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool print = std::getenv("BRINDLE_BENCH_STEPS") != nullptr;
  std::vector<double> totals, cpu_totals, step_counts, longest, longest_share, frames;
  bool all_finished = true;
  size_t objects = 0, renderers = 0;
  for (auto _ : state) {
    LoadRun run = load_once(mode);
    all_finished = all_finished && run.finished;
    objects = run.objects;
    renderers = run.renderers;
    double total = 0, cpu = 0, worst = 0;
    int rises = 0;
    float last = 0;
    for (const Step& s : run.steps) {
      total += s.ms;
      cpu += s.cpu_ms;
      worst = std::max(worst, s.ms);
      if (s.progress > last) ++rises;
      last = std::max(last, s.progress);
    }
    totals.push_back(total);
    cpu_totals.push_back(cpu);
    step_counts.push_back(rises);
    longest.push_back(worst);
    longest_share.push_back(total > 0 ? worst / total : 0);
    frames.push_back(static_cast<double>(run.steps.size()));
    if (print) {
      std::fprintf(stderr, "race load (%s): %.2f ms (processor %.2f ms) in %zu frames\n", mode ? "horse" : "bike", total,
                   cpu, run.steps.size());
      for (size_t i = 0; i < run.steps.size(); ++i)
        std::fprintf(stderr, "  %3zu  %7.3f ms  processor %7.3f ms  progress %.3f\n", i, run.steps[i].ms,
                     run.steps[i].cpu_ms, run.steps[i].progress);
    }
  }
  if (!all_finished) state.SkipWithError("the race scene did not finish loading");
  state.counters["total_ms"] = median(totals);
  state.counters["total_cpu_ms"] = median(cpu_totals);
  state.counters["frames"] = median(frames);
  state.counters["progress_steps"] = median(step_counts);
  state.counters["longest_step_ms"] = median(longest);
  state.counters["longest_share"] = median(longest_share);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["renderers"] = static_cast<double>(renderers);
}
BENCHMARK(BM_RaceLoad)->Arg(0)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
