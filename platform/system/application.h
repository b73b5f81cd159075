// Application services: quit, links, platform facts, network reachability, the data folder,
// the screen, the local wall clock and the seeded random generator.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace pf {

class EventLog;

// Link schemes the window build may hand to the desktop; everything else is only recorded.
bool url_scheme_allowed(std::string_view url);

class Application {
 public:
  explicit Application(EventLog& events) : events_(events) {}

  void quit();
  bool quit_requested() const { return quit_requested_; }

  // Records `url TEXT`; the window build installs an opener for allow-listed schemes. A link
  // holding spaces or control characters is no link: one log line, nothing opened.
  void open_url(std::string_view url);
  void set_url_opener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

  const std::string& platform() const { return platform_; }
  void set_platform(std::string p) { platform_ = std::move(p); }
  const std::string& identifier() const { return identifier_; }
  void set_identifier(std::string id) { identifier_ = std::move(id); }

  // 0 not reachable, 1 carrier data, 2 local network.
  int reachability() const { return reachability_; }
  void set_reachability(int r) { reachability_ = r < 0 ? 0 : (r > 2 ? 2 : r); }

  const std::string& persistent_data_path() const { return data_path_; }
  void set_persistent_data_path(std::string p) { data_path_ = std::move(p); }

  int screen_width() const { return width_; }
  int screen_height() const { return height_; }
  bool full_screen() const { return full_screen_; }
  void set_resolution(int w, int h, bool full_screen);

 private:
  EventLog& events_;
  std::function<void(const std::string&)> opener_;
  std::string platform_ = "Desktop";
  std::string identifier_ = "com.quarnel.brindlecourse";
  std::string data_path_;
  int reachability_ = 2;
  int width_ = 1280, height_ = 720;
  bool full_screen_ = false;
  bool quit_requested_ = false;
};

// The local wall clock: real in the window, simulated (and settable) in the driver.
class WallClock {
 public:
  // 400 years (146,097 days): the longest one advance may move the clock.
  static constexpr int64_t kLongestAdvance = 146097LL * 86400;

  // Seconds since the epoch of the local time shown to the player.
  int64_t now() const;
  void set_simulated(int64_t local_seconds);  // from now on simulated
  // Simulated clock only; at most kLongestAdvance (longer is a caller's mistake, cut short so
  // the arithmetic stays defined).
  void advance(double seconds);
  bool simulated() const { return simulated_; }
  // Broken-down local time of now().
  std::tm local() const;
  // Broken-down time of a count of local seconds, in 64 bits whatever the C library's time_t
  // (the browser's is 32: dates past 2038 would fail there).
  static std::tm calendar(int64_t local_seconds);
  // "YYYY-MM-DDTHH:MM:SS" <-> seconds (the simulated clock counts in UTC-free local seconds).
  static bool parse(std::string_view text, int64_t& out);
  static std::string format(int64_t local_seconds);

 private:
  bool simulated_ = false;
  int64_t sim_seconds_ = 0;
  double sim_fraction_ = 0;
};

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Integers in [min, max); max itself when min >= max.
  int range(int min, int max);
  // Floats in [min, max].
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace pf
