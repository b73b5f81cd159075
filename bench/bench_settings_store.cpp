// How long a set_int keeps the frame waiting: the default store (commits without a disk
// sync, checkpoints in the background; one long burst has its log held back on the frame now
// and then), the same with pauses that let the log be rewound, the same burst in frames whose
// sets are one commit (as the engine groups them), sets that change nothing, and a store that
// syncs every set. Each set is timed on its own (a frame's commit with its last set), so the
// counters give the median and the 99th percentile, not just the mean; frame_syncs counts the
// disk syncs the setting thread itself asked for. Figures: docs/performance.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/platform/sync_counter.h"

namespace fs = std::filesystem;

namespace {

double g_median_us[2] = {0, 0};  // default, sync every set

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// `burst` > 0: an untimed pause after every `burst` sets, long enough for the background
// checkpoint to catch up, so the log is rewound as it would be between a game's bursts of writes.
// `frame_sets` > 0: that many sets a frame, in a group. `unchanged`: each key is set to the
// value it already has.
void BM_SetInt(benchmark::State& state, bool sync_every_set, size_t burst, size_t frame_sets = 0,
               bool unchanged = false) {
  const fs::path dir = fs::temp_directory_path() / ("brindle-bench-store-" + std::to_string(::getpid()) +
                                                   (sync_every_set ? "-full" : "-normal") +
                                                   (burst ? "-bursts" : "") + (frame_sets ? "-frames" : "") +
                                                   (unchanged ? "-unchanged" : ""));
  fs::remove_all(dir);
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("Bench.Key" + std::to_string(i));
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(state.max_iterations));
  long frame_syncs = 0, other_syncs = 0;
  {
    brindle_test::SyncCounter syncs;  // before opening: files keep the VFS they were opened with
    pf::SettingsStore store((dir / "settings.db").string(), {}, sync_every_set);
    if (unchanged)
      for (size_t k = 0; k < keys.size(); ++k) store.set_int(keys[k], static_cast<int>(k));
    const long frame_before = syncs.frame_syncs(), other_before = syncs.other_syncs();
    size_t i = 0;
    for (auto _ : state) {
      if (burst > 0 && i > 0 && i % burst == 0) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        state.ResumeTiming();
      }
      auto start = std::chrono::steady_clock::now();
      if (frame_sets > 0 && i % frame_sets == 0) store.begin_group();
      store.set_int(keys[i % keys.size()], static_cast<int>(unchanged ? i % keys.size() : i));
      if (frame_sets > 0 && (i + 1) % frame_sets == 0) store.end_group();
      auto end = std::chrono::steady_clock::now();
      samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      ++i;
    }
    frame_syncs = syncs.frame_syncs() - frame_before;
    other_syncs = syncs.other_syncs() - other_before;
    std::error_code ec;
    auto log_bytes = fs::file_size(dir / "settings.db-wal", ec);
    state.counters["log_MiB"] = ec ? 0.0 : static_cast<double>(log_bytes) / (1024.0 * 1024.0);
  }
  fs::remove_all(dir);

  std::sort(samples.begin(), samples.end());
  const double median = percentile(samples, 0.5);
  if (burst == 0 && frame_sets == 0 && !unchanged) g_median_us[sync_every_set ? 1 : 0] = median;
  state.counters["median_us"] = median;
  state.counters["p99_us"] = percentile(samples, 0.99);
  state.counters["max_us"] = samples.empty() ? 0 : samples.back();
  state.counters["frame_syncs"] = static_cast<double>(frame_syncs);
  state.counters["background_syncs"] = static_cast<double>(other_syncs);
}

// Enough default sets to pass the log limit many times, so background checkpoints run
// while the sets are timed.
BENCHMARK_CAPTURE(BM_SetInt, default, false, 0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetInt, default_in_bursts, false, 1100)->Iterations(6600)->Unit(benchmark::kMicrosecond);
// The same burst as a game makes it: ten sets a frame, each frame's one commit.
BENCHMARK_CAPTURE(BM_SetInt, default_in_frames, false, 0, 10)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetInt, unchanged, false, 0, 0, true)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetInt, sync_every_set, true, 0)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_median_us[0] > 0 && g_median_us[1] > 0)
    std::printf("median set_int: default %.1f us, sync every set %.1f us, ratio %.1fx\n", g_median_us[0],
                g_median_us[1], g_median_us[1] / g_median_us[0]);
  return 0;
}
