/*
 * Records quit and link requests in the event log and supplies wall-clock time and random numbers.
 * The clock follows the system's local time until set_simulated() is called, then moves only
 * through advance() or another set_simulated(). Local time is carried as if it were UTC, so
 * local(), parse() and format() must keep using the UTC conversions to agree with now().
 */
#include "platform/system/application.h"

#include <algorithm>
#include <cstdio>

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

int64_t WallClock::now() const {
  if (simulated_) return sim_seconds_;
  std::time_t t = std::time(nullptr);
  std::tm lt{};
  localtime_r(&t, &lt);
  // Local time expressed as if it were UTC, so both clocks share one arithmetic.
  return static_cast<int64_t>(timegm(&lt));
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

std::tm WallClock::local() const {
  std::time_t t = static_cast<std::time_t>(now());
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

bool WallClock::parse(std::string_view text, int64_t& out) {
  int y, mo, d, h, mi, s;
  char tail;
  std::string str(text);
  // The trailing %c makes any extra character raise the count to 7, so only an exact match gives
  // 6.
  if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm normalizes an impossible date, turning February 31 into early March, so the day read
  // back differs. By then out has been written, even if the result is false.
  out = static_cast<int64_t>(timegm(&tm));
  std::tm back{};
  std::time_t t = static_cast<std::time_t>(out);
  gmtime_r(&t, &back);
  return back.tm_mday == d;  // rejects 2026-02-31
}

std::string WallClock::format(int64_t local_seconds) {
  std::time_t t = static_cast<std::time_t>(local_seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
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
