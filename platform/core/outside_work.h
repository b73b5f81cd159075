// Outside work: what a worker thread or an outside package works out for the game (a download,
// the analytics dependency check, an advertising SDK's answer), handed back on the main thread
// from the frame's action-queue pass, never inside the call that asked for it.
//
// When an answer arrives depends on the engine's clock:
//   - the simulated clock (the headless driver, the tests): in the first frame whose real time
//     is at or after the request's real time + its latency, however fast the worker was. A
//     worker that has not answered by then holds that frame until it does, but at most its
//     timeout of wall time from the request; an answer later than that (or none) is delivered
//     as the timeout failure. So the same script gives the same output on every run, and a
//     download from the loopback interface arrives within a script's frames.
//   - the real clock (the window): in the first pass after the worker has answered.
// An answer the package works out itself (`answer_after`) comes after its delay of engine real
// time on either clock. Answers due in one pass run in the order they were asked for; one asked
// for during a pass waits for the next. An answer whose owner has gone is dropped unread.
//
// Ask on the main thread only. The worker's end, `Answer<R>`, may be given from any thread;
// dropping it unanswered (a worker that gave up) counts as the timeout failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/object.h"

namespace pf {

class Engine;

class OutsideWork {
  struct Slot;

 public:
  using WallClock = std::chrono::steady_clock;

  // The worker's end of one request: give it the answer once, from any thread.
  template <class R>
  class Answer {
   public:
    Answer() = default;
    Answer(Answer&&) noexcept = default;
    Answer& operator=(Answer&& other) noexcept {
      if (this != &other) {
        abandon();
        slot_ = std::move(other.slot_);
      }
      return *this;
    }
    ~Answer() { abandon(); }

    void give(R value) {
      if (!slot_) return;
      {
        std::lock_guard lock(slot_->mutex);
        slot_->value = std::move(value);
      }
      slot_->finish(Slot::State::answered);
      slot_.reset();
    }

   private:
    friend class OutsideWork;
    struct Typed;
    explicit Answer(std::shared_ptr<Typed> slot) : slot_(std::move(slot)) {}
    void abandon() {
      if (slot_) slot_->finish(Slot::State::abandoned);
      slot_.reset();
    }
    std::shared_ptr<Typed> slot_;
  };

  explicit OutsideWork(Engine& engine) : engine_(engine) {}
  OutsideWork(const OutsideWork&) = delete;
  OutsideWork& operator=(const OutsideWork&) = delete;

  // Work a worker does: hand it the returned end. `deliver` gets its answer, or `timed_out`
  // when the worker dropped its end unanswered or, on the simulated clock, answered later than
  // `timeout` seconds of wall time from now; `latency` is when the simulated clock delivers it,
  // in seconds of engine real time from now.
  template <class R>
  Answer<R> expect(double latency, double timeout, R timed_out, std::function<void(R)> deliver,
                   const Object* owner = nullptr) {
    auto slot = std::make_shared<typename Answer<R>::Typed>();
    add(latency, timeout, slot, owner,
        [slot, timed_out = std::move(timed_out), deliver = std::move(deliver)](bool answered) mutable {
          if (!deliver) return;
          deliver(answered ? std::move(*slot->value) : std::move(timed_out));
        });
    return Answer<R>(std::move(slot));
  }

  // An answer known now, delivered `delay` seconds of engine real time from now on either
  // clock (a package's own simulated latency; 0: the next pass).
  void answer_after(double delay, std::function<void()> deliver, const Object* owner = nullptr);

  // Delivers at once what `owner` is still owed, each after its worker has answered (on the
  // simulated clock within its timeout): for an owner that is about to go and must not lose
  // its answers.
  void settle(const Object* owner);

  // Requests not delivered yet.
  size_t pending() const { return pending_.size(); }

 private:
  struct Slot {
    enum class State { waiting, answered, abandoned };
    std::mutex mutex;
    std::condition_variable cv;
    State state = State::waiting;
    WallClock::time_point finished_at;
    void finish(State how);
    // Waits until the worker has finished or `deadline`; whether it answered (strict: by then).
    bool wait_until(WallClock::time_point deadline, bool strict);
    bool finished();
  };
  struct Pending {
    uint64_t serial;                // request order
    double due;                     // engine real time
    std::shared_ptr<Slot> slot;     // null: an answer known when asked for
    WallClock::time_point deadline;  // how long the simulated clock waits for the worker
    std::shared_ptr<const Life> owner;
    std::function<void(bool answered)> deliver;
  };

  void add(double latency, double timeout, std::shared_ptr<Slot> slot, const Object* owner,
           std::function<void(bool answered)> deliver);
  void push(double due, std::shared_ptr<Slot> slot, WallClock::time_point deadline, const Object* owner,
            std::function<void(bool answered)> deliver);
  // The action-queue pass: one reposting action carries every delivery that is due.
  void pass();
  bool due(Pending& p) const;
  // Waits for the worker where the clock says to, then runs the delivery unless its owner went.
  void deliver(Pending p);
  bool simulated() const;

  Engine& engine_;
  std::vector<Pending> pending_;
  uint64_t next_serial_ = 0;
  bool passing_ = false;
};

template <class R>
struct OutsideWork::Answer<R>::Typed : OutsideWork::Slot {
  std::optional<R> value;
};

}  // namespace pf
