// Local wall-clock dates for the rewards: the six saved parts of a date-time, the one text form
// a saved date is written and read back in, and the components of a span as countdowns show
// them. Seconds are the wall clock's local seconds (pf::WallClock::now()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rewards {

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

inline constexpr int64_t kDay = 24 * 3600;

}  // namespace rewards
