// Time: frames, waits and the local wall clock.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// A day: a script waiting longer meant something else. `frames` has the same limit in frames.
constexpr int64_t kLongestWait = 86400;
constexpr int64_t kMostFrames = kLongestWait * 60;

Result frames(Driver& d, const Args& a) {
  const std::string& text = a[0];
  const size_t sign = !text.empty() && text[0] == '+' ? 1 : 0;
  const bool digits = text.size() > sign && text.find_first_not_of("0123456789", sign) == std::string::npos;
  long long n = 0;
  // Digits too many for a long long are past the limit too, as with `wait`.
  if (!digits || !parse_int(text, n) || n > kMostFrames) {
    if (!digits) return "frames needs a whole number, not " + text;
    return "frames runs at most " + std::to_string(kMostFrames) + " (a day), not " + text;
  }
  d.run_frames(static_cast<long>(n));
  return std::nullopt;
}

Result wait(Driver& d, const Args& a) {
  Seconds s;
  switch (parse_seconds(a[0], kLongestWait, s)) {
    case SecondsParse::malformed: return "wait needs seconds, not " + a[0];
    case SecondsParse::too_long: return "wait is at most " + std::to_string(kLongestWait) + " seconds, not " + a[0];
    case SecondsParse::ok: break;
  }
  // Exact decimal arithmetic decides the count: 0.6 s is 36 frames, while 0.61 s is 36.6 and
  // becomes 37.
  d.run_frames(static_cast<long>(s.frames()));
  return std::nullopt;
}

// What `until` watches, read afresh each frame: objects come and go with scene loads.
std::string watched(Driver& d, const std::string& what, std::string& problem) {
  if (what == "scene") return d.engine().active_scene_name();
  Driver::Place p;
  if (auto err = d.resolve(what, p)) {
    problem = *err;
    return {};
  }
  problem.clear();
  return format_value(p.get());
}

Result until(Driver& d, const Args& a) {
  // A scene name is compared as typed, because a bare word such as MainMenu would not parse as a
  // value.
  std::string want = a[1];
  if (a[0] != "scene") {
    auto v = Driver::parse_value(a[1]);
    if (!v) return "not a value: " + a[1];
    want = format_value(*v);  // 1.0 and 1 are one value
  }
  Seconds s;
  switch (parse_seconds(a[2], kLongestWait, s)) {
    case SecondsParse::malformed: return "until needs seconds, not " + a[2];
    case SecondsParse::too_long: return "until waits at most " + std::to_string(kLongestWait) + " seconds, not " + a[2];
    case SecondsParse::ok: break;
  }
  // The order of the declarators matters: problem must exist before the call that initializes now
  // writes to it.
  std::string problem, now = watched(d, a[0], problem);
  // A path that cannot be read yet is not a failure, since a scene load may still create the
  // object; the loop goes on until it reads as wanted. Frames run only between looks, so 1 s means
  // at most 60 frames and 61 looks, and 0 s means one look and no frame.
  for (int64_t left = s.frames(); now != want || !problem.empty(); --left) {
    std::string seen = problem.empty() ? now : "(" + problem + ")";
    // Has to be asked each time round: after a quit run_frames does nothing, so the loop would
    // count down to a misleading timeout.
    if (d.engine().app().quit_requested()) return "the game quit while " + a[0] + " was " + seen + ", not " + want;
    // Tested after the loop condition, so a value reached in the very last frame still counts as
    // success.
    if (left == 0) return a[0] + " is still " + seen + " after " + a[2] + " s, not " + want;
    d.run_frames(1);
    now = watched(d, a[0], problem);
  }
  return std::nullopt;
}

Result clock(Driver& d, const Args& a) {
  WallClock& clock = d.engine().clock();
  if (a.empty()) {
    d.out() << "clock = " << WallClock::format(clock.now()) << "\n";
    return std::nullopt;
  }
  if (a.size() == 2 && a[0] == "set") {
    int64_t t;
    if (!WallClock::parse(a[1], t)) return "expected YYYY-MM-DDTHH:MM:SS, not " + a[1];
    clock.set_simulated(t);
    return std::nullopt;
  }
  // The plus is dropped before parsing, while the messages show the word as typed. A lone number
  // such as "clock 5" has a count that dispatch accepts, and falls through to the usage text.
  if (a.size() == 1 && !a[0].empty() && a[0][0] == '+') {
    Seconds s;
    switch (parse_seconds(a[0].substr(1), WallClock::kLongestAdvance, s)) {
      case SecondsParse::malformed: return "expected +SECONDS, not " + a[0];
      case SecondsParse::too_long:
        return "the clock moves on at most " + std::to_string(WallClock::kLongestAdvance) + " seconds (400 years), not " + a[0];
      case SecondsParse::ok: break;
    }
    // Only a simulated clock may be advanced, so a script running on real time gets an error
    // instead.
    if (!clock.simulated()) return "the real clock cannot be moved";
    // The clock moves by a double, so the exact fraction is rounded here, unlike in the frame
    // counts.
    clock.advance(s.value());
    return std::nullopt;
  }
  return "usage: clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS";
}

}  // namespace

void add_time_commands(DriverCommands& table) {
  table.add("frames", {.forms = {{"frames N", "run N frames (1/60 s each; at most 5184000, a day)"}}, .run = frames});
  table.add("wait", {.forms = {{"wait SECONDS", "run frames for SECONDS of unscaled time, rounded up to whole frames (at most a day)"}},
                     .run = wait});
  table.add("until", {.forms = {{"until PATH VALUE SECONDS", "run frames until PATH reads VALUE, at most SECONDS; an error if it never does"},
                                {"until scene NAME SECONDS", "the same for the active scene"}},
                      .run = until});
  table.add("clock", {.forms = {{"clock", "print `clock = YYYY-MM-DDTHH:MM:SS`, the local wall clock"},
                                {"clock set YYYY-MM-DDTHH:MM:SS", "set the local wall clock"},
                                {"clock +SECONDS", "move the local wall clock on (at most 400 years at a time)"}},
                      .run = clock});
}

}  // namespace pf::driver
