#include "rewards/local_time.h"

#include <algorithm>
#include <cstdio>

#include "frame/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/system/application.h"

namespace rewards {

DateParts date_parts(int64_t local_seconds) {
  const std::tm tm = pf::WallClock::calendar(local_seconds);  // local seconds, no zone of their own
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<int64_t> from_parts(const DateParts& p) {
  if (p.year < 1 || p.year > 9999) return std::nullopt;
  char buf[64];
  // A part out of range needs no test here: month 123 makes the text too long, and month -1 fails
  // the comparison after parsing.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                p.second);
  return parse_date_text(buf);
}

std::string date_text(int64_t local_seconds) { return pf::WallClock::format(local_seconds); }

std::optional<int64_t> parse_date_text(const std::string& text) {
  int64_t out = 0;
  // Exactly the written form: nineteen characters, no sign, nothing after.
  if (text.size() != 19 || text[0] == '-' || text[0] == '+') return std::nullopt;
  if (!pf::WallClock::parse(text, out)) return std::nullopt;
  // Writing the result back must give the same text, so a date the parser might roll over, such as
  // 30 February, is refused.
  if (pf::WallClock::format(out) != text) return std::nullopt;
  return out;
}

int64_t reward_now(pf::Engine& engine) {
  auto& s = engine.prefs();
  const int64_t wall = engine.clock().now();
  const std::string seen_text = keys::SeenTime.get(s), since_text = keys::BehindSince.get(s);
  // Absent or unreadable: nothing seen yet, nothing behind.
  int64_t latest = parse_date_text(seen_text).value_or(wall);
  int64_t since = parse_date_text(since_text).value_or(wall);
  bool behind = wall < latest;
  if (behind) {
    since = std::min(since, wall);  // first seen behind, or set back further still
    if (wall - since >= kDay) behind = false;
  }
  if (!behind) latest = wall;
  const std::string new_seen = date_text(latest), new_since = behind ? date_text(since) : std::string();
  if (new_seen != seen_text || new_since != since_text) {
    s.batch([&] {
      keys::SeenTime.set(s, new_seen);
      keys::BehindSince.set(s, new_since);
    });
  }
  return latest;
}

// 90061 seconds give 1 day, 1 hour, 1 minute and 1 second. Division truncates toward zero, so -90
// gives -1 minute and -30 seconds.
SpanParts span_parts(int64_t seconds) {
  SpanParts s;
  s.days = seconds / kDay;
  s.hours = static_cast<int>((seconds / 3600) % 24);
  s.minutes = static_cast<int>((seconds / 60) % 60);
  s.seconds = static_cast<int>(seconds % 60);
  return s;
}

}  // namespace rewards
