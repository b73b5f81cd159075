// The race scene drawn in a 1280 x 720 window, frame after frame, on the busiest level of the
// level table (the most opponents, coins, hurdles and close-call gates together) and on the
// busiest level of each other environment the table uses, and the busiest level again with
// the jungle shown instead of its own scenery (no level uses the jungle): the player under
// way, the opponents racing, the race display up. Target: 60 frames a second or better with software
// GL (llvmpipe) under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_render_race
//
// Each frame is the game's frame and the picture (draw, present, wait for the GPU), timed on
// its own; `draw_median_ms` is the picture alone, and `cpu_ms_per_frame` the processor time
// all the process's threads spent a frame (the software GL's too); `rss_mb` and
// `peak_rss_mb` the process's memory after the level's frames. Set BRINDLE_BENCH_SCREENSHOT=out.png to
// also write the picture of the busiest level at a fixed moment of its race (the same moment
// every run, to compare what is drawn before and after a change to the renderer).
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
#include <utility>
#include <vector>

#include "desktop/font_file.h"
#include "frame/run_state.h"
#include "desktop/view.h"
#include "frame/saved_keys.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/store/settings_store.h"
#include "race/quest_manager.h"
#include "race/scenery_sets.h"
#include "scenes/race/levels.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// What a level puts on its track besides the road and the scenery.
int busyness(const race::LevelData& lv) {
  int n = lv.row().opponents + static_cast<int>(lv.hurdles.size() + lv.close_calls.size());
  for (const race::CoinRow& row : lv.coins) n += row.count;
  return n;
}

// The busiest level of each environment the table uses, the busiest of all first.
std::vector<int> busiest_levels() {
  const auto& table = race::levels();
  std::vector<int> best(race::kEnvCount, -1);
  for (const race::LevelData& lv : table) {
    int& b = best[static_cast<size_t>(lv.row().environment)];
    if (b < 0 || busyness(lv) > busyness(table[static_cast<size_t>(b)])) b = lv.index;
  }
  std::erase(best, -1);
  std::stable_sort(best.begin(), best.end(), [&](int a, int b) {
    return busyness(table[static_cast<size_t>(a)]) > busyness(table[static_cast<size_t>(b)]);
  });
  return best;
}

// Processor time of every thread of the process (the GL's own threads too), in ms: the work
// a frame costs, which other processes on the machine do not change as they change its wall time.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's resident memory now and at its highest, in MB (/proc/self/status).
std::pair<double, double> resident_mb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  double now = 0, peak = 0;
  if (!f) return {now, peak};
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    long kb = 0;
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) now = static_cast<double>(kb) / 1024;
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = static_cast<double>(kb) / 1024;
  }
  std::fclose(f);
  return {now, peak};
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A race on `level` in a window, past its opening and counted start, with the player under way.
struct WindowRace {
  std::filesystem::path dir;
  std::unique_ptr<pf::Engine> eng;
  std::unique_ptr<desk::View> view;
  std::string error;

  // `scenery`: the environment shown instead of the level's own (the jungle, which no level
  // of the table uses, is seen this way), or none.
  explicit WindowRace(int level, const char* scenery = nullptr) {
    static std::atomic<int> counter{0};
    dir = std::filesystem::temp_directory_path() /
          ("brindle-bench-render-race-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    eng = std::make_unique<pf::Engine>(pf::EngineConfig{dir.string()});
    const bool horse = race::levels()[static_cast<size_t>(level)].row().mode == race::Mode::horse;
    RunState::of(*eng).choice = horse ? 1 : 0;
    auto& prefs = eng->prefs();
    (horse ? keys::Tutorial2 : keys::Tutorial).set(prefs, 1);
    (horse ? keys::Quest1 : keys::Quest).set(prefs, level);
    eng->start("Race");
    bool no_display = false;
    view = desk::View::open({1280, 720, false, /*vsync=*/false}, desk::find_ui_font(), error, no_display);
    if (!view) return;
    frames(60 * 11);  // the opening cut-scene and the info box's 2 s
    if (scenery)
      if (OnoffObjects* sets = eng->find_of_type<OnoffObjects>()) sets->SettingEnv(scenery);
    if (QuestManager* qm = eng->find_of_type<QuestManager>()) qm->rules.StartOk();
    eng->input().feed_key("Up", true);
    frames(60 * 7);  // the counted start, then a second of racing
  }
  ~WindowRace() {
    view.reset();
    eng.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // One frame as the window plays it; the picture is waited for.
  void frame() {
    view->pump(*eng);
    eng->frame(kFrame);
    view->draw(*eng, kFrame);
    view->present();
    view->finish();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void screenshot(const char* path) {
    view->draw(*eng, 0);
    std::string why;
    if (!view->save_png(path, why)) std::fprintf(stderr, "bench_render_race: %s\n", why.c_str());
    view->present();
  }
};

void BM_RaceWindowFrame(benchmark::State& state) {
  if (!desk::display_available()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const bool jungle = state.range(1) != 0;
  WindowRace race(level, jungle ? "Jungle" : nullptr);
  if (!race.view) {
    state.SkipWithError(("cannot open the window: " + race.error).c_str());
    return;
  }
  static bool shot_taken = false;
  if (const char* shot = std::getenv("BRINDLE_BENCH_SCREENSHOT"); shot && !shot_taken) {
    race.screenshot(shot);
    shot_taken = true;
  }
  std::vector<double> whole, draw;
  const double cpu0 = process_cpu_ms();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    race.view->pump(*race.eng);
    race.eng->frame(kFrame);
    auto t1 = std::chrono::steady_clock::now();
    race.view->draw(*race.eng, kFrame);
    race.view->present();
    race.view->finish();
    auto t2 = std::chrono::steady_clock::now();
    whole.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  const double cpu_per_frame = (process_cpu_ms() - cpu0) / static_cast<double>(std::max<size_t>(whole.size(), 1));
  int shown = 0;
  for (const pf::MeshRenderer* r : race.eng->renderers().items()) shown += r->shown() ? 1 : 0;
  const QuestManager* qm = race.eng->find_of_type<QuestManager>();
  const double med = median(whole);
  state.counters["level"] = level;
  state.counters["busyness"] = busyness(race::levels()[static_cast<size_t>(level)]);
  state.counters["frame_median_ms"] = med;
  state.counters["draw_median_ms"] = median(draw);
  state.counters["fps_from_median"] = med > 0 ? 1000.0 / med : 0;
  state.counters["cpu_ms_per_frame"] = cpu_per_frame;
  state.counters["renderers"] = static_cast<double>(race.eng->renderers().items().size());
  state.counters["renderers_shown"] = shown;
  state.counters["draw_calls"] = race.view->draw_calls();
  state.counters["instances"] = race.view->instances();
  state.counters["triangles"] = static_cast<double>(race.view->triangles());
  const auto [rss, peak] = resident_mb();
  state.counters["jungle"] = jungle ? 1 : 0;
  state.counters["rss_mb"] = rss;
  state.counters["peak_rss_mb"] = peak;
  state.counters["still_racing"] = qm && qm->rules.KeepTimming && qm->rules.allowGameOver ? 1 : 0;
}
// 600 frames (10 s of racing) a level: well inside every level's time.
BENCHMARK(BM_RaceWindowFrame)
    ->Apply([](benchmark::internal::Benchmark* b) {
      const std::vector<int> levels = busiest_levels();
      for (int level : levels) b->Args({level, 0});
      b->Args({levels.front(), 1});  // the busiest level in the jungle
    })
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
