// One frame of the race scene, headless, on a few of the fullest levels: the level's
// opponents racing along their waypoints, its coins, hurdles or close-call gates and its
// scenery present, the ghost recording, the player's bike or horse running, the clock and
// the display updated. Budget: 0.33 ms median on one core. Each frame is timed on its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"
#include "race/quest_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

// A race on `level`, past its opening and counted start, with the player under way.
struct RunningRace {
  std::filesystem::path dir;
  std::unique_ptr<pf::Engine> eng;

  explicit RunningRace(int level) {
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("brindle-bench-race-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    eng = std::make_unique<pf::Engine>(pf::EngineConfig{dir.string()});
    bool horse = level >= 5 && level <= 24;
    RunState::of(*eng).choice = horse ? 1 : 0;
    auto& prefs = eng->prefs();
    prefs.set_int(horse ? "Tutorial2" : "Tutorial", 1);
    prefs.set_int(horse ? "Quest1" : "Quest", level);
    eng->start("Race");
    frames(60 * 11);  // the opening cut-scene and the info box's 2 s
    eng->find_of_type<QuestManager>()->rules.StartOk();
    eng->input().feed_key("Up", true);
    frames(60 * 7);  // the counted start, then a second of racing
  }
  ~RunningRace() {
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng->frame(kFrame);
  }
};

void BM_RaceFrame(benchmark::State& state) {
  RunningRace race(static_cast<int>(state.range(0)));
  std::vector<double> us;
  us.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    race.eng->frame(kFrame);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  QuestManager* qm = race.eng->find_of_type<QuestManager>();
  state.counters["frame_median_us"] = percentile(us, 0.5);
  state.counters["frame_p99_us"] = percentile(us, 0.99);
  state.counters["colliders"] = static_cast<double>(race.eng->physics().collider_count());
  state.counters["still_racing"] = qm && qm->rules.KeepTimming && qm->rules.allowGameOver ? 1 : 0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
// 1,200 frames: 20 s of racing, well inside every level's time. Level 2 is the busiest.
BENCHMARK(BM_RaceFrame)->Arg(2)->Arg(3)->Arg(8)->Arg(24)->Arg(39)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
