// The race world at its full size: all forty levels built, one of them set up (level 1, the
// longest bike level), and a few riders running along its track through the waypoints.
// BM_RaceWorldPhysicsStep times one physics step; the thirty-nine levels that are off should
// cost nothing in it. BM_RaceWorldBuild times building the whole world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "race/scenery_sets.h"
#include "scenes/race/levels.h"
#include "scenes/race/route.h"
#include "scenes/race/track_builder.h"

namespace {

constexpr int kLevel = 1;
constexpr int kRiders = 4;

std::shared_ptr<const race::RaceLayout> g_layout;  // complete once the scene is built

void build_bench_world(pf::SceneBuilder& b) {
  pf::GameObject& manager = b.object("Manager");
  g_layout = race::build_race_world(b, manager, kLevel, race::Whole::every);
}
PF_SCENE("BenchRaceWorld", build_bench_world);

// Runs along the route at a steady speed, as an opponent does, so it meets every waypoint.
class RouteRunner : public pf::Behaviour {
 public:
  std::string_view type_name() const override { return "BenchRouteRunner"; }
  const race::Route* route = nullptr;
  float at = 0, side = 0, speed = 16;
  int gates = 0;
  void fixed_update() override {
    at += speed * pf::Engine::kFixedStep;
    if (at > route->length()) at = 0;
    object().transform().set_position(route->across(at, side, 14) + pf::Vec3{0, 1, 0});
  }
  void on_trigger_enter(pf::Collider&) override { ++gates; }
};

struct RaceWorld {
  pf::Engine eng;
  race::Route route{race::levels()[kLevel].route};
  std::vector<RouteRunner*> runners;

  RaceWorld() {
    eng.start("BenchRaceWorld");
    const race::LevelWorld& w = g_layout->levels[kLevel];
    w.model->set_active(true);
    w.enemies->set_active(true);
    g_layout->onoff->SettingEnv("City");
    g_layout->onoff->SettingHurdle("BikeCity");
    for (int i = 0; i < kRiders; ++i) {
      pf::GameObject& o = eng.create_object("Runner");
      auto& rb = o.add<pf::Rigidbody>();
      rb.is_kinematic = true;
      o.add<pf::SphereCollider>().radius = 0.8f;
      auto& r = o.add<RouteRunner>();
      r.route = &route;
      r.side = -0.6f + 0.4f * static_cast<float>(i);
      r.at = 10.0f * static_cast<float>(i);
      runners.push_back(&r);
    }
    for (int i = 0; i < 60; ++i) eng.frame(1.0f / 60);
  }
};

RaceWorld& world() {
  static auto w = std::make_unique<RaceWorld>();
  return *w;
}

double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_RaceWorldPhysicsStep(benchmark::State& state) {
  RaceWorld& w = world();
  std::vector<double> us;
  for (auto _ : state) {
    for (RouteRunner* r : w.runners) r->fixed_update();
    auto t0 = std::chrono::steady_clock::now();
    w.eng.physics().step(pf::Engine::kFixedStep);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  int gates = 0;
  for (RouteRunner* r : w.runners) gates += r->gates;
  state.counters["step_median_us"] = median(us);
  state.counters["colliders"] = static_cast<double>(w.eng.physics().collider_count());
  state.counters["watched"] = static_cast<double>(w.eng.physics().watched_count());
  state.counters["gates_met"] = gates;
}
BENCHMARK(BM_RaceWorldPhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_RaceWorldBuild(benchmark::State& state) {
  for (auto _ : state) {
    pf::Engine eng;
    eng.start("BenchRaceWorld");
    benchmark::DoNotOptimize(g_layout->levels[0].model);
  }
}
BENCHMARK(BM_RaceWorldBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
