// An engine on a data folder of its own, with class-wide values as at program start: what the
// reward and service tests share.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "tests/temp_dir.h"

namespace services_test {

constexpr float kFrame = 1.0f / 60;

using testkit::TempDir;

struct Game {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  Game() {
    eng.clock().set_simulated(0);
    int64_t t = 0;
    pf::WallClock::parse("2026-01-01T09:00:00", t);
    eng.clock().set_simulated(t);
  }
  ~Game() = default;
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // Runs frames for `seconds` of unscaled time.
  void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
  std::vector<std::string> events() { return eng.events().take(); }
  pf::SettingsStore& prefs() { return eng.prefs(); }
  template <class T>
  T& make(const std::string& name) {
    return eng.create_object(name).add<T>();
  }
};

// The events that start with `prefix`, in order.
inline std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// How many events are exactly `line`.
inline size_t count(const std::vector<std::string>& lines, const std::string& line) {
  size_t n = 0;
  for (auto& l : lines) n += l == line;
  return n;
}

}  // namespace services_test
