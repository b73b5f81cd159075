// Time: frames, waits and the local wall clock.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// A day: a script waiting longer meant something else.
constexpr int64_t kLongestWait = 86400;

Result frames(Driver& d, const Args& a) {
  long long n;
  if (!parse_int(a[0], n) || n < 0) return "frames needs a whole number, not " + a[0];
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
  d.run_frames(static_cast<long>(s.frames()));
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
  if (a.size() == 1 && !a[0].empty() && a[0][0] == '+') {
    Seconds s;
    switch (parse_seconds(a[0].substr(1), WallClock::kLongestAdvance, s)) {
      case SecondsParse::malformed: return "expected +SECONDS, not " + a[0];
      case SecondsParse::too_long:
        return "the clock moves on at most " + std::to_string(WallClock::kLongestAdvance) + " seconds (400 years), not " + a[0];
      case SecondsParse::ok: break;
    }
    if (!clock.simulated()) return "the real clock cannot be moved";
    clock.advance(s.value());
    return std::nullopt;
  }
  return "usage: clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS";
}

}  // namespace

void add_time_commands(DriverCommands& table) {
  table.add("frames", {.forms = {{"frames N", "run N frames (1/60 s each)"}}, .run = frames});
  table.add("wait", {.forms = {{"wait SECONDS", "run frames for SECONDS of unscaled time, rounded up to whole frames (at most a day)"}},
                     .run = wait});
  table.add("clock", {.forms = {{"clock", "print `clock = YYYY-MM-DDTHH:MM:SS`, the local wall clock"},
                                {"clock set YYYY-MM-DDTHH:MM:SS", "set the local wall clock"},
                                {"clock +SECONDS", "move the local wall clock on (at most 400 years at a time)"}},
                      .run = clock});
}

}  // namespace pf::driver
