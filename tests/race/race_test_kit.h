// A race scene for tests: the manager object with the level manager, the level records, the
// roster and the unlocking, and the real race display, with no track or riders.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "tests/temp_dir.h"

namespace racetest {

constexpr float kFrame = 1.0f / 60;

using testkit::TempDir;

// An engine on a fresh data folder; class-wide values as at program start.
struct Race {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  Race() = default;
  ~Race() = default;

  // Starts the test race in a mode on a saved level, the tutorial already seen.
  void start(int mode, int level) {
    RunState::of(eng).choice = mode;
    auto& prefs = eng.prefs();
    prefs.set_int("Mode", mode);
    prefs.set_int(mode == 0 ? "Tutorial" : "Tutorial2", 1);
    prefs.set_int(mode == 0 ? "Quest" : "Quest1", level);
    eng.start("RaceCoreTest");
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  QuestManager& qm() { return *eng.find_of_type<QuestManager>(); }
  Quests& quests() { return *eng.find_of_type<Quests>(); }
  std::vector<std::string> events() { return eng.events().take(); }
  int count(const std::vector<std::string>& ev, const std::string& line) {
    int n = 0;
    for (auto& e : ev) n += e == line;
    return n;
  }
  // The scene a frame was asked to load: entered, or reported missing (the front-end scenes
  // are not part of every build).
  std::string requested_scene() {
    for (auto& e : events()) {
      if (e.rfind("scene ", 0) == 0) return e.substr(6);
      auto q = e.find("Scene '");
      if (q != std::string::npos) return e.substr(q + 7, e.find('\'', q + 7) - (q + 7));
    }
    return {};
  }
  bool shown(const pf::ObjRef& o) { return o && o->active_in_hierarchy(); }
  // The info box confirmed after its 2 s, as a player would.
  void confirm_info_box() {
    qm().display.showLevelInfoBox(qm().rules.questId);
    seconds(2.1f);
    qm().rules.StartOk();
  }
};

}  // namespace racetest
