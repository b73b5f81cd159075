// Outside work on both clocks: on the simulated clock each answer comes in its due frame however
// fast its worker (a late one holds that frame, one past its timeout or gone fails there); on the
// real clock as soon as the worker has it; request order; answers for a gone owner; settle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/worker.h"

namespace {

using namespace std::chrono_literals;

struct Clocked {
  pf::Engine eng;
  explicit Clocked(bool simulated) : eng(pf::EngineConfig{.data_dir = {}, .seed = 1, .simulated_clock = simulated}) {}
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(1.0f / 60);
  }
  pf::OutsideWork& work() { return eng.outside_work(); }
};

// The frame (counted from the request) in which a latency's answer is due at 60 frames a second.
int due_frame(double latency) { return static_cast<int>(std::ceil(latency * 60 - 1e-6)); }

struct Got {
  std::optional<int> value;
  uint64_t frame = 0;
};

std::function<void(int)> note(Clocked& c, Got& got) {
  return [&c, &got](int v) {
    got.value = v;
    got.frame = c.eng.frame_count();
  };
}

TEST(OutsideWork, TheSimulatedClockDeliversInTheDueFrameHoweverFastTheWorker) {
  enum class Worker { answered_before_the_frames, answers_late, past_its_timeout, gives_up };
  struct Case {
    Worker worker;
    int expected;
  };
  const Case cases[] = {{Worker::answered_before_the_frames, 7},
                        {Worker::answers_late, 7},
                        {Worker::past_its_timeout, -1},
                        {Worker::gives_up, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.worker));
    Clocked w(true);
    Got got;
    const double timeout = c.worker == Worker::past_its_timeout ? 0.05 : 10;
    auto answer = w.work().expect<int>(0.1, timeout, -1, note(w, got));
    std::thread worker;
    if (c.worker == Worker::answered_before_the_frames) answer.give(7);
    if (c.worker == Worker::answers_late)
      worker = std::thread([a = std::move(answer)]() mutable {
        std::this_thread::sleep_for(30ms);
        a.give(7);
      });
    if (c.worker == Worker::gives_up) answer = {};
    w.frames(due_frame(0.1) - 1);
    EXPECT_FALSE(got.value);
    w.frames(1);
    ASSERT_TRUE(got.value);
    EXPECT_EQ(*got.value, c.expected);
    EXPECT_EQ(got.frame, static_cast<uint64_t>(due_frame(0.1)));
    // An answer past the timeout is not delivered a second time.
    if (c.worker == Worker::past_its_timeout) answer.give(7);
    w.frames(2);
    EXPECT_EQ(*got.value, c.expected);
    if (worker.joinable()) worker.join();
    EXPECT_EQ(w.work().pending(), 0u);
  }
}

// Due together: in the order asked for; asked for during a pass: the next pass.
TEST(OutsideWork, AnswersComeInRequestOrderAndOnesAskedDuringAPassWaitForTheNext) {
  Clocked w(true);
  std::string seen;
  w.work().answer_after(0.05, [&] { seen += 'a'; });
  auto b = w.work().expect<char>(0.05, 10, '?', [&](char v) { seen += v; });
  b.give('b');
  w.work().answer_after(0, [&] {
    seen += 'c';
    w.work().answer_after(0, [&] { seen += 'd'; });
  });
  EXPECT_EQ(seen, "");  // never inside the call
  w.frames(1);
  EXPECT_EQ(seen, "c");
  w.frames(1);
  EXPECT_EQ(seen, "cd");
  w.frames(due_frame(0.05) - 2);
  EXPECT_EQ(seen, "cdab");
}

TEST(OutsideWork, TheRealClockDeliversAsSoonAsTheWorkerHasAnswered) {
  Clocked w(false);
  Got got;
  auto answer = w.work().expect<int>(5, 10, -1, note(w, got));  // the latency is the simulated clock's
  w.frames(3);
  EXPECT_FALSE(got.value);  // a frame never waits for it
  std::thread([a = std::move(answer)]() mutable { a.give(7); }).join();
  w.frames(1);
  ASSERT_TRUE(got.value);
  EXPECT_EQ(*got.value, 7);
  EXPECT_EQ(got.frame, 4u);
  // A package's own delay holds on this clock too.
  bool late = false;
  w.work().answer_after(0.05, [&] { late = true; });
  w.frames(due_frame(0.05) - 1);
  EXPECT_FALSE(late);
  w.frames(1);
  EXPECT_TRUE(late);
}

TEST(OutsideWork, AGoneOwnersAnswerIsDroppedAndSettleDeliversAtOnce) {
  for (bool simulated : {true, false}) {
    SCOPED_TRACE(simulated);
    Clocked w(simulated);
    pf::GameObject& gone = w.eng.create_object("Gone");
    pf::GameObject& going = w.eng.create_object("Going");
    Got dropped, settled, other;
    auto a = w.work().expect<int>(0.1, 10, -1, note(w, dropped), &gone);
    auto b = w.work().expect<int>(0.1, 10, -1, note(w, settled), &going);
    auto c = w.work().expect<int>(0.1, 10, -1, note(w, other));
    a.give(1);
    c.give(3);
    w.eng.destroy_immediate(&gone);
    std::thread worker([b = std::move(b)]() mutable {
      std::this_thread::sleep_for(20ms);
      b.give(2);
    });
    w.work().settle(&going);  // waits for that worker, delivers now, takes nothing else
    worker.join();
    ASSERT_TRUE(settled.value);
    EXPECT_EQ(*settled.value, 2);
    EXPECT_EQ(settled.frame, 0u);
    EXPECT_FALSE(other.value);
    w.frames(due_frame(0.1));
    EXPECT_FALSE(dropped.value);
    ASSERT_TRUE(other.value);
    EXPECT_EQ(*other.value, 3);
    EXPECT_EQ(settled.frame, 0u);  // not delivered twice
    EXPECT_EQ(w.work().pending(), 0u);
  }
}

}  // namespace

// A worker's job runs once, off the frame natively; joinable from start() to join(), wherever
// the job ran, so an owner that waits for it (and settles its answers) does so in either build.
TEST(Worker, RunsItsJobOnceAndIsJoinableUntilJoined) {
  pf::Worker w;
  EXPECT_FALSE(w.joinable());
  std::atomic<int> runs{0};
  w.start([&] { ++runs; });
  EXPECT_TRUE(w.joinable());
  w.join();
  EXPECT_FALSE(w.joinable());
  EXPECT_EQ(runs.load(), 1);
  pf::Worker moved;
  w.start([&] { ++runs; });
  moved = std::move(w);
  EXPECT_FALSE(w.joinable());
  EXPECT_TRUE(moved.joinable());
  moved.join();
  EXPECT_EQ(runs.load(), 2);
}
