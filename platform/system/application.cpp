#include "platform/system/application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/events.h"

namespace pf {

bool url_scheme_allowed(std::string_view url) {
  for (std::string_view scheme : {"https://", "http://", "mailto:", "market://"})
    if (url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

void Application::quit() {
  // Repeated calls leave a single "quit" event.
  if (quit_requested_) return;
  quit_requested_ = true;
  events_.record("quit");
}

// Spaces and control characters never belong in a link; one that has them came from text
// that was not meant to be one (and could start lines of its own in a log).
static bool plain_link(std::string_view url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

void Application::open_url(std::string_view url) {
  if (!plain_link(url)) {
    std::string line = "link not opened, it holds spaces or control characters: " + std::string(url);
    std::fprintf(stderr, "%s\n", escape_line(line).c_str());
    events_.record("log " + line);
    return;
  }
  events_.record("url " + std::string(url));
  // A refused scheme has already been recorded above; it just never reaches the opener.
  if (opener_ && url_scheme_allowed(url)) opener_(std::string(url));
}

void Application::set_resolution(int w, int h, bool full_screen) {
  // A size that is not positive keeps the old one, while the full-screen flag still applies.
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
  full_screen_ = full_screen;
}

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back: eras of 400
// years, each 146097 days, so any 64-bit count works.
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

std::tm WallClock::calendar(int64_t local_seconds) {
  const int64_t days = floor_div(local_seconds, 86400);
  const int64_t secs = local_seconds - days * 86400;
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  std::tm tm{};
  tm.tm_year = static_cast<int>(y - 1900);
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = static_cast<int>(secs / 3600);
  tm.tm_min = static_cast<int>(secs / 60 % 60);
  tm.tm_sec = static_cast<int>(secs % 60);
  tm.tm_wday = static_cast<int>(days + 4 - floor_div(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
  tm.tm_yday = static_cast<int>(days - days_from_civil(y, 1, 1));
  return tm;
}

int64_t WallClock::now() const {
  if (simulated_) return sim_seconds_;
  const int64_t utc =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The zone's offset from the C library (only the offset: its time_t may be 32 bits), added
  // to the 64-bit time: local time expressed as if it were UTC, so both clocks share one
  // arithmetic.
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm lt{};
  if (static_cast<int64_t>(t) != utc || !localtime_r(&t, &lt)) return utc;
  const int64_t local = days_from_civil(lt.tm_year + 1900LL, lt.tm_mon + 1, lt.tm_mday) * 86400 + lt.tm_hour * 3600 +
                        lt.tm_min * 60 + lt.tm_sec;
  return utc + (local - static_cast<int64_t>(t));
}

void WallClock::set_simulated(int64_t local_seconds) {
  simulated_ = true;
  sim_seconds_ = local_seconds;
  sim_fraction_ = 0;
}

void WallClock::advance(double seconds) {
  if (!simulated_ || !(seconds > 0)) return;  // NaN too
  seconds = std::min(seconds, static_cast<double>(kLongestAdvance));
  sim_fraction_ += seconds;
  // Whole seconds move to the integer clock and the remainder stays below 1: three advances of 0.4
  // reach 1.2, adding one second and keeping about 0.2.
  auto whole = static_cast<int64_t>(sim_fraction_);
  sim_seconds_ += whole;
  sim_fraction_ -= static_cast<double>(whole);
}

std::tm WallClock::local() const { return calendar(now()); }

bool WallClock::parse(std::string_view text, int64_t& out) {
  int y, mo, d, h, mi, s;
  char tail;
  std::string str(text);
  if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  out = days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return calendar(out).tm_mday == d;  // rejects 2026-02-31
}

std::string WallClock::format(int64_t local_seconds) {
  const std::tm tm = calendar(local_seconds);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

int Random::range(int min, int max) {
  // An empty or reversed range returns without drawing, so the seeded sequence does not advance.
  if (min >= max) return max;
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::range(float min, float max) {
  if (min >= max) return max;
  return std::uniform_real_distribution<float>(min, max)(gen_);
}

}  // namespace pf
