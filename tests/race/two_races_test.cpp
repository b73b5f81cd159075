// Two engines in one process run two different races side by side, each as it runs alone: an
// engine owns all of a run's state, so neither race can see or change the other's.
#include <gtest/gtest.h>

#include <thread>

#include "frame/run_state.h"
#include "race/level_table.h"
#include "tools/level_run.h"

namespace {

using levelrun::Finish;
using levelrun::LevelRun;

constexpr int kBikeLevel = 0;
constexpr int kHorseLevel = 5;

void start(LevelRun& run) {
  ASSERT_TRUE(run.reach_info_box());
  ASSERT_TRUE(run.confirm_info_box());
  ASSERT_TRUE(run.command("autopilot on"));
}

float limit(int level) { return levels::row(level)->time_limit + 10; }

Finish alone(int level) {
  LevelRun run(level);
  start(run);
  return run.ride_out(limit(level));
}

void expect_same(const Finish& got, const Finish& want) {
  EXPECT_EQ(got.outcome, want.outcome);
  EXPECT_EQ(got.first, want.first);
  EXPECT_EQ(got.time_left, want.time_left);
  EXPECT_EQ(got.coins, want.coins);
  EXPECT_EQ(got.close_calls, want.close_calls);
}

TEST(TwoRaces, InterleavedFrameByFrameEndAsEachDoesAlone) {
  const Finish bike = alone(kBikeLevel), horse = alone(kHorseLevel);
  ASSERT_EQ(bike.outcome, levelrun::Outcome::won);
  ASSERT_EQ(horse.outcome, levelrun::Outcome::won);

  LevelRun a(kBikeLevel), b(kHorseLevel);
  start(a);
  start(b);
  // Twenty seconds of both, a frame of one then a frame of the other.
  for (int n = 0; n < 20 * 60; ++n) {
    a.engine().frame(levelrun::kFrame);
    b.engine().frame(levelrun::kFrame);
  }
  EXPECT_EQ(RunState::of(a.engine()).choice, 0);
  EXPECT_EQ(RunState::of(b.engine()).choice, 1);
  EXPECT_GT(RunState::of(a.engine()).Coins + RunState::of(b.engine()).Coins, 0) << "both races under way";
  expect_same(a.ride_out(limit(kBikeLevel)), bike);
  expect_same(b.ride_out(limit(kHorseLevel)), horse);
}

// The same on two threads, as the level table rides its levels (the thread sanitizer runs it).
TEST(TwoRaces, OnTwoThreadsEndAsEachDoesAlone) {
  const Finish bike = alone(kBikeLevel), horse = alone(kHorseLevel);
  Finish on_a, on_b;
  std::thread ta([&] { on_a = alone(kBikeLevel); });
  std::thread tb([&] { on_b = alone(kHorseLevel); });
  ta.join();
  tb.join();
  expect_same(on_a, bike);
  expect_same(on_b, horse);
}

}  // namespace
