// A fresh engine and data folder for the front-end tests, class-wide values as at start.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "tests/temp_dir.h"

namespace front_test {

using testkit::TempDir;

struct Game {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  Game() = default;
  ~Game() = default;
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(1.0f / 60);
  }
  pf::SettingsStore& prefs() { return eng.prefs(); }
  pf::GameObject& obj(const std::string& name, pf::GameObject* parent = nullptr) {
    return eng.create_object(name, parent);
  }
  // The events since the last call that start with `prefix`.
  std::vector<std::string> events(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : eng.events().take())
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  // The scene change requested this frame, after it ran ("" when none).
  std::string scene_after_frame() {
    frames(1);
    return eng.active_scene_name();
  }
};

}  // namespace front_test
