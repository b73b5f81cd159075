// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   pf::Sequence Splash::run() {
//     co_await pf::wait_seconds(startGameAfterSec);   // game time: stretches with the time scale
//     engine().load_scene("MainMenu");
//   }
//   ... start_sequence(run());
//
// A sequence belongs to the engine of the behaviour that started it: the engine is written
// into the sequence's shared state when it starts, and every wait inside it (however deeply
// awaited) reports to that engine. There is no process-wide engine to fall back on.
//
// Pitfalls: a sequence is a member function, so `this` stays valid as long as the behaviour
// lives (and the engine ends the sequence before the behaviour goes). Do not capture locals of
// the caller by reference in a lambda coroutine: they dangle after the first wait. Sequences
// may co_await other sequences; completion hands control back by symmetric transfer, so long
// chains do not grow the stack.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace pf {

class Engine;

struct Wait {
  enum class Kind { none, game_time, real_time, next_frame, next_physics_step };
  Kind kind = Kind::none;
  double until = 0;      // game or real seconds
  uint64_t set_frame = 0;  // the frame the wait began in: a wait never ends in that frame
};

// Shared by a root sequence and every sequence it awaits.
struct SequenceState {
  Engine* engine = nullptr;      // the engine running it
  std::coroutine_handle<> leaf;  // innermost suspended coroutine, resumed next
  Wait wait;
  bool done = false;
  std::exception_ptr error;
};

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) {
          p.state->done = true;
          p.state->error = p.error;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  // Awaiting another sequence runs it to its end inside this one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// The awaitable behind every wait; the engine fills in the time it ends.
struct WaitAwaiter {
  Wait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};

// Game seconds: stop at time scale 0, stretch at 0.5.
inline WaitAwaiter wait_seconds(double s) { return {Wait::Kind::game_time, s}; }
// Real seconds: ignore the time scale.
inline WaitAwaiter wait_real_seconds(double s) { return {Wait::Kind::real_time, s}; }
inline WaitAwaiter next_frame() { return {Wait::Kind::next_frame, 0}; }
inline WaitAwaiter next_physics_step() { return {Wait::Kind::next_physics_step, 0}; }

}  // namespace pf
