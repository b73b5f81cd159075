// Local wall-clock dates for the rewards: the rewards' clock, the six saved parts of a
// date-time, the one text form a saved date is written and read back in, and the components of
// a span as countdowns show them. Seconds are the wall clock's local seconds
// (pf::WallClock::now()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pf {
class Engine;
}

namespace rewards {

inline constexpr int64_t kDay = 24 * 3600;

// The rewards' now: the latest wall-clock time they have seen (kept in keys::SeenTime), so a
// clock set back does not rewind a wait, and setting it back and forward again pays nothing
// twice. While the clock is behind, the rewards' time stands still. Once the clock has run a
// whole day behind (the longest of the rewards' waits; keys::BehindSince marks where it
// started), it is taken as right and the latest time as the mistake (a visit to 2100): the
// rewards' now is the clock's again, and every wait ends at most its own length from it.
// While the clock only moves forward this is the clock's time. Writes the keys when they change.
int64_t reward_now(pf::Engine& engine);

// A saved end of a wait, no later than `longest` seconds from `now`: an end further ahead was
// set by a clock that has since gone back, or comes from outside the game.
inline int64_t bounded_end(int64_t end, int64_t now, int64_t longest) {
  return end - now > longest ? now + longest : end;
}

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

DateParts date_parts(int64_t local_seconds);
// Nothing when the parts are not a real date of the years 1 to 9999 (saved values may come
// from outside the game).
std::optional<int64_t> from_parts(const DateParts& p);

// "YYYY-MM-DDTHH:MM:SS", and back; nothing for any other text.
std::string date_text(int64_t local_seconds);
std::optional<int64_t> parse_date_text(const std::string& text);

// A span's whole hours (0 to 23, whole days left out), minutes and seconds, each with the
// span's sign, as a clock shows the components of a duration.
struct SpanParts {
  int64_t days = 0;
  int hours = 0, minutes = 0, seconds = 0;
};
SpanParts span_parts(int64_t seconds);

}  // namespace rewards
