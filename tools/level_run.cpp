#include "tools/level_run.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "platform/driver/driver.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "riders/pickups.h"

namespace levelrun {

namespace {

bool shown(const pf::ObjRef& o) { return o && o->active_in_hierarchy(); }

// An object of that name anywhere below `root`.
pf::GameObject* find_below(const pf::GameObject& root, std::string_view name) {
  // Depth first: a match deep under the first child wins over a direct second child. The root's
  // own name is not looked at.
  for (pf::GameObject* c : root.children()) {
    if (c->name() == name) return c;
    if (pf::GameObject* deeper = find_below(*c, name)) return deeper;
  }
  return nullptr;
}

const char* kind_name(levels::Kind k) {
  switch (k) {
    case levels::Kind::race: return "race";
    case levels::Kind::coins: return "coins";
    case levels::Kind::close_calls: return "close calls";
  }
  return "";
}

}  // namespace

// Gives 1 for a horse level and 0 otherwise, also for an index that has no row.
int mode_of(int index) {
  const levels::LevelRow* row = levels::row(index);
  return row && row->mode == levels::Mode::horse ? 1 : 0;
}

// A fresh folder under the system's temp path, removed with everything in it at the end.
struct LevelRun::Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindle-level-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the pattern must be writable and afterwards holds
    // the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

LevelRun::LevelRun(int index) : index_(index), folder_(std::make_unique<Folder>()) {
  // Class-wide values as at program start, then what the menus would have chosen.
  const int mode = mode_of(index);
  engine_ = std::make_unique<pf::Engine>(pf::EngineConfig{folder_->path.string()});
  RunState::of(*engine_).choice = mode;
  RunState::of(*engine_).count = 0;
  pf::SettingsStore& prefs = engine_->prefs();
  keys::Mode.set(prefs, mode);
  keys::Tutorial.set(prefs, 1);
  keys::Tutorial2.set(prefs, 1);
  (mode == 0 ? keys::Quest : keys::Quest1).set(prefs, index);
}

LevelRun::~LevelRun() {
  engine_.reset();  // the store closes before its folder goes
}

// Null outside the "Race" scene. Callers ask again after each frame, because a frame may change
// the scene and leave an old pointer dangling.
QuestManager* LevelRun::manager() const {
  if (engine_->active_scene_name() != "Race") return nullptr;
  return engine_->find_of_type<QuestManager>();
}

bool LevelRun::command(std::string_view line) {
  std::ostringstream out;
  // The driver lives for one line, and what it prints is dropped: the caller learns just whether
  // the line succeeded.
  pf::Driver driver(*engine_, out);
  return driver.run_line(line);
}

bool LevelRun::reach_info_box() {
  engine_->start("Loading");
  for (int f = 0; f < 60 * 60; ++f) {
    if (QuestManager* qm = manager(); qm && shown(qm->display.infoBox)) return true;
    engine_->frame(kFrame);
  }
  return false;
}

bool LevelRun::confirm_info_box() {
  for (int f = 0; f < 5 * 60; ++f) {
    QuestManager* qm = manager();
    if (!qm || !shown(qm->display.infoBox)) return false;
    if (shown(qm->display.infoBoxOk)) {
      ok_wait_ = static_cast<float>(f) * kFrame;
      auto* ok = qm->display.infoBoxOk->get<pf::Button>();
      if (!ok) return false;
      ok->click();
      engine_->frame(kFrame);
      return !shown(qm->display.infoBox);
    }
    engine_->frame(kFrame);
  }
  return false;
}

Finish LevelRun::ride_out(float seconds) {
  Finish f;
  const levels::LevelRow* row = levels::row(index_);
  const float limit = row ? row->time_limit : 0;
  bool ended = false;
  const int frames_max = static_cast<int>(seconds * 60 + 0.5f);
  for (int n = 0; n < frames_max; ++n) {
    QuestManager* qm = manager();
    if (!qm) break;
    // The counters are zeroed in the frame the race ends: what they held the frame before
    // is what the race picked up.
    if (!ended) {
      f.coins = RunState::of(engine()).Coins;
      f.close_calls = RunState::of(engine()).Closecall;
    }
    engine_->frame(kFrame);
    qm = manager();
    if (!qm) break;
    if (!ended && (!qm->rules.Positions.empty() || qm->rules.Timeleft <= 0)) {
      ended = true;
      f.first = qm->rules.Positions.empty() ? std::string() : qm->rules.Positions.front();
      f.time_left = qm->rules.Timeleft;
      f.finish_time = limit - qm->rules.Timeleft;
    }
    if (shown(qm->display.successBox)) {
      f.outcome = Outcome::won;
      break;
    }
    if (shown(qm->display.gameOver)) {
      f.outcome = Outcome::lost;
      break;
    }
  }
  return f;
}

bool LevelRun::press_next() {
  QuestManager* qm = manager();
  if (!qm || !shown(qm->display.successBox)) return false;
  pf::GameObject* next = find_below(*qm->display.successBox, "NextButton");
  auto* button = next && next->active_in_hierarchy() ? next->get<pf::Button>() : nullptr;
  if (!button) return false;
  button->click();
  engine_->frame(kFrame);
  return true;
}

Row describe(int index) {
  Row row;
  row.index = index;
  const levels::LevelRow* lv = levels::row(index);
  if (!lv) return row;
  row.mode = lv->mode == levels::Mode::bike ? "Bike" : "Horse";
  row.environment = std::string(levels::env_name(lv->environment));
  row.kind = kind_name(lv->kind);
  row.time_limit = static_cast<int>(lv->time_limit);
  return row;
}

Row autopilot_row(int index) {
  Row row = describe(index);
  const levels::LevelRow* lv = levels::row(index);
  if (!lv) return row;
  LevelRun run(index);
  // The order matters, and the first step that fails skips the rest. The row then keeps its
  // description and an untouched result.
  if (!run.reach_info_box() || !run.confirm_info_box() || !run.command("autopilot on")) return row;
  // Ten seconds beyond the limit leave time for the losing box to open: a 60 s level gets 70 s, or
  // 4200 frames.
  row.run = run.ride_out(lv->time_limit + 10);
  return row;
}

std::string table_page(const std::vector<Row>& rows) {
  std::ostringstream out;
  out << "# The forty levels, ridden by the autopilot\n\n"
         "Each level played headless from a fresh data folder in its own mode (tutorial done, rider\n"
         "0): \"Loading\", the info box confirmed, `autopilot on`, the race ridden to its end. Times\n"
         "are on the race clock, which runs from the counted start; coins and close calls are those\n"
         "picked up in the race. Written by `build/level_table > docs/levels.md`; the test suite runs\n"
         "`level_table --check docs/levels.md`, so the table cannot drift from the game.\n\n"
         "| level | mode | environment | kind | time limit | finish time | time left | coins | close calls |\n"
         "|---:|---|---|---|---:|---:|---:|---:|---:|\n";
  char buf[64];
  for (const Row& r : rows) {
    out << "| " << r.index << " | " << r.mode << " | " << r.environment << " | " << r.kind << " | ";
    out << r.time_limit << " s | ";
    if (r.run.outcome == Outcome::won) {
      std::snprintf(buf, sizeof buf, "%.1f s | %.1f s", r.run.finish_time, r.run.time_left);
      out << buf;
    } else {
      // Fills the finish time and time left columns, so the row keeps its nine cells. An outcome
      // that is neither won nor lost reads "unfinished".
      out << (r.run.outcome == Outcome::lost ? "lost" : "unfinished") << " | -";
    }
    out << " | " << r.run.coins << " | " << r.run.close_calls << " |\n";
  }
  return out.str();
}

}  // namespace levelrun
