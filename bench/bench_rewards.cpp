// What the rewards and downloads cost the frame: a calendar claim and a coin-video credit on a
// real settings store (time, and the disk syncs the frame thread asked for: none is the goal),
// and a frame while a download runs on a worker against one without. Figures:
// docs/performance.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "frame/saved_keys.h"
#include "rewards/daily_reward.h"
#include "rewards/video_coins.h"
#include "platform/standins/http_client.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_kit.h"
#include "tests/platform/sync_counter.h"
#include "tests/services/loopback_server.h"

namespace fs = std::filesystem;

namespace {

fs::path fresh_dir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("brindle-bench-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

void build_calendar(pf::SceneBuilder& b) {
  pf::GameObject& canvas = kit::canvas(b, "Canvas");
  pf::Button& open = kit::button(b, canvas, "Open", "DAILY", {80, 420}, {72, 72}, pf::Color::white());
  scenes::build_daily_calendar(b, canvas, open).panell->set_active(true);
}
PF_SCENE("BenchCalendar", build_calendar);

// One claim of day 1, from a calendar started afresh each time (untimed), on the frame thread.
void BM_DailyClaim(benchmark::State& state) {
  fs::path dir = fresh_dir("claim");
  brindle_test::SyncCounter syncs;
  {
    pf::Engine eng(pf::EngineConfig{dir.string()});
    eng.load_scene("BenchCalendar");
    for (int k = 0; k < 2; ++k) eng.frame(1.0f / 60);
    auto* cal = eng.find_of_type<DailyRewardManage>();
    long before = syncs.frame_syncs();
    for (auto _ : state) {
      state.PauseTiming();
      keys::Days.set(eng.prefs(), 0);
      cal->start();
      state.ResumeTiming();
      cal->AvailDailyReward();
    }
    state.counters["frame_syncs"] = static_cast<double>(syncs.frame_syncs() - before);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_DailyClaim)->Unit(benchmark::kMicrosecond);

// One coin-video credit: the frame that finds keys::WatchYes at 1 and pays.
void BM_CoinVideoCredit(benchmark::State& state) {
  fs::path dir = fresh_dir("credit");
  brindle_test::SyncCounter syncs;
  {
    pf::Engine eng(pf::EngineConfig{dir.string()});
    rewards::CoinScreen screen;
    int64_t nexttade = 0;
    screen.nexttade = &nexttade;
    long before = syncs.frame_syncs();
    for (auto _ : state) {
      state.PauseTiming();
      keys::watchv.set(eng.prefs(), 0);
      keys::WatchYes.set(eng.prefs(), 1);
      state.ResumeTiming();
      rewards::coin_video_frame(eng, screen);
    }
    state.counters["frame_syncs"] = static_cast<double>(syncs.frame_syncs() - before);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_CoinVideoCredit)->Unit(benchmark::kMicrosecond);

// A frame of an empty scene, with (1) or without (0) a download held open on a worker. On the
// window's clock: the simulated one would hold the download's due frame until the answer came.
void BM_FrameWhileDownloading(benchmark::State& state) {
  services_test::LoopbackServer server({{"/slow", {200, "late", services_test::Reply::Kind::slow}}});
  pf::Engine eng{pf::EngineConfig{.data_dir = {}, .seed = 1, .simulated_clock = false}};
  eng.create_object("Idle");
  if (state.range(0) == 1) {
    pf::HttpRequest req;
    req.url = server.url("/slow");
    req.timeout_seconds = 600;
    eng.package<pf::HttpClient>().get(req, [](pf::HttpResponse) {});
  }
  for (auto _ : state) eng.frame(1.0f / 60);
  state.counters["in_flight"] = static_cast<double>(eng.packages().has<pf::HttpClient>()
                                                        ? eng.package<pf::HttpClient>().in_flight()
                                                        : 0);
  server.release();
}
BENCHMARK(BM_FrameWhileDownloading)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
