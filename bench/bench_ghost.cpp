// The ghost: bytes per shot in the file, saving and loading a ten-minute recording (30,000
// shots at 50 physics steps a second), and recording a shot in a running engine, with the
// allocations a recorded shot costs once the list has the last race's storage. Targets:
// at most 34 bytes a shot, 5 ms to save, 5 ms to load, no allocation per shot.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "riders/ghost.h"
#include "riders/ghost_file.h"

namespace fs = std::filesystem;

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions: new takes from malloc, so delete
// hands back to free (GCC cannot see the pairing and warns).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTenMinutes = 30000;

std::vector<GhostShot> recording(int n) {
  std::vector<GhostShot> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    GhostShot& s = out[static_cast<size_t>(i)];
    s.timeMark = 20.0f * static_cast<float>(i);
    s.posMark({0.01f * static_cast<float>(i), 0.5f, 0.3f * static_cast<float>(i)});
    s.rotMark(pf::Quat::euler({0, 0.1f * static_cast<float>(i), 2}));
  }
  return out;
}

fs::path bench_dir() {
  fs::path d = fs::temp_directory_path() / ("brindle-bench-ghost-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

void BM_BytesPerShot(benchmark::State& state) {
  std::vector<GhostShot> shots = recording(kTenMinutes);
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    ghost_file::encode(shots, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes_per_shot"] = static_cast<double>(bytes.size()) / kTenMinutes;
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BytesPerShot)->Unit(benchmark::kMillisecond);

void BM_SaveTenMinutes(benchmark::State& state) {
  std::vector<GhostShot> shots = recording(kTenMinutes);
  std::string path = (bench_dir() / "Ghost").string(), why;
  for (auto _ : state)
    if (!ghost_file::save(path, shots, why)) state.SkipWithError(why.c_str());
  fs::remove_all(bench_dir());
}
BENCHMARK(BM_SaveTenMinutes)->Unit(benchmark::kMillisecond);

void BM_LoadTenMinutes(benchmark::State& state) {
  std::string path = (bench_dir() / "Ghost").string(), why;
  ghost_file::save(path, recording(kTenMinutes), why);
  std::vector<GhostShot> shots;
  for (auto _ : state) {
    if (ghost_file::load(path, shots, why) != ghost_file::Load::ok) state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(shots.data());
  }
  fs::remove_all(bench_dir());
}
BENCHMARK(BM_LoadTenMinutes)->Unit(benchmark::kMillisecond);

// One frame of an engine whose only behaviour is a recording ghost: one physics step, one shot.
void BM_RecordShot(benchmark::State& state) {
  pf::Engine eng;
  pf::GameObject& rider = eng.create_object("Rider");
  Ghost& ghost = rider.add<Ghost>();
  eng.frame(0.02f);
  ghost.StartRecording();
  for (int i = 0; i < kTenMinutes; ++i) eng.frame(0.02f);  // the last race grew the list
  ghost.StartRecording();
  long shots = 0, allocations = 0;
  for (auto _ : state) {
    rider.transform().set_position({0, 0, static_cast<float>(shots)});
    long before = g_allocations.load(std::memory_order_relaxed);
    eng.frame(0.02f);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    if (++shots == kTenMinutes) {  // a new race, with the storage kept
      state.PauseTiming();
      ghost.StartRecording();
      shots = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_shot"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordShot);

}  // namespace

BENCHMARK_MAIN();
