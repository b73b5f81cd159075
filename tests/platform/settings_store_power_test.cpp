// Power cuts, not only kills: a run of the settings store is recorded file call by file call
// (tests/platform/file_ops.h), then every state of its files that a power cut could leave is
// laid out and opened: each prefix of the calls, with the writes after each file's last sync
// kept all, none, all but one, only one, or a few random mixes. Every state must open, hold
// every value the store had promised to survive power loss (a write-out, or closing), and
// be the values after some whole step of the run at or after that promise: never a torn
// batch. A kill (every write before it kept) must lose nothing that returned.
// The run also saves ghosts beside the store (riders/ghost_file.h, through the platform's file
// replacement): every state holds the ghost of the last save that returned or of the one under
// way, whole, never a torn or empty one, and a save made in that state goes through.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/store/settings_store.h"
#include "riders/ghost_file.h"
#include "tests/platform/file_ops.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testkit::TempDir;
using brindle_test::FileOp;
using brindle_test::Files;

// A key's value as the test keeps it: absent, or the driver's `prefs get` form.
using Values = std::map<std::string, std::string>;  // absent keys are left out

std::string form(const std::optional<pf::SettingsStore::Entry>& e) {
  if (!e) return {};
  return e->is_text ? "\"" + e->text_value + "\"" : std::to_string(e->int_value);
}

std::vector<GhostShot> ghost_of(int n) {
  std::vector<GhostShot> shots(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) shots[static_cast<size_t>(i)].timeMark = 20.0f * static_cast<float>(i + n);
  return shots;
}

// The session: the steps a game takes, each done on the store and noted in a model.
struct Session {
  std::unique_ptr<pf::SettingsStore> store;
  Values model;
  std::set<std::string> keys;
  std::string ghost;  // the ghost file's bytes once the last save returned; empty: none yet

  // Saves a ghost of `n` shots beside the store.
  void save_ghost(const std::string& store_path, int n) {
    std::string why;
    const std::vector<GhostShot> shots = ghost_of(n);
    ASSERT_TRUE(ghost_file::save((fs::path(store_path).parent_path() / "Ghost").string(), shots, why)) << why;
    std::vector<uint8_t> bytes;
    ghost_file::encode(shots, bytes);
    ghost.assign(bytes.begin(), bytes.end());
  }

  void set(const std::string& key, int v) {
    store->set_int(key, v);
    model[key] = std::to_string(v);
    keys.insert(key);
  }
  void set(const std::string& key, const std::string& v) {
    store->set_string(key, v);
    model[key] = "\"" + v + "\"";
    keys.insert(key);
  }
  void erase(const std::string& key) {
    store->delete_key(key);
    model.erase(key);
    keys.insert(key);
  }
};

struct Step {
  const char* what;
  bool durable;  // once it returned, the store promises its values survive power loss
  std::function<void(Session&, const std::string& path)> run;
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"open a new store", false, [](Session& r, const std::string& p) { r.store = std::make_unique<pf::SettingsStore>(p); }},
      {"set coins", false, [](Session& r, const std::string&) { r.set("TotalScore", 2000); }},
      {"set a name", false, [](Session& r, const std::string&) { r.set("Player", std::string("Ada")); }},
      {"save a ghost", false, [](Session& r, const std::string& p) { r.save_ghost(p, 5); }},
      {"write out", true, [](Session& r, const std::string&) { r.store->write_out_now(); }},
      {"buy a rider (batch)", false,
       [](Session& r, const std::string&) {
         r.store->batch([&] {
           r.set("car1", 1);
           r.set("TotalScore", 500);
           r.erase("Player");
         });
       }},
      {"save a ghost", false, [](Session& r, const std::string& p) { r.save_ghost(p, 9); }},
      {"set a lap", false, [](Session& r, const std::string&) { r.set("Lap", 3); }},
      {"write out", true, [](Session& r, const std::string&) { r.store->write_out_now(); }},
      {"win coins (batch)", false,
       [](Session& r, const std::string&) {
         r.store->batch([&] {
           r.set("TotalScore", 900);
           r.set("Bike", 2);
           r.set("Quest", 4);
         });
       }},
      {"set a name", false, [](Session& r, const std::string&) { r.set("Player", std::string("Grace")); }},
      {"quit", true, [](Session& r, const std::string&) { r.store.reset(); }},
      {"start again", false, [](Session& r, const std::string& p) { r.store = std::make_unique<pf::SettingsStore>(p); }},
      {"save a ghost", false, [](Session& r, const std::string& p) { r.save_ghost(p, 3); }},
      {"buy a skin (batch)", false,
       [](Session& r, const std::string&) {
         r.store->batch([&] {
           r.set("Helmet3", 1);
           r.set("TotalScore", 100);
         });
       }},
      {"set a lap", false, [](Session& r, const std::string&) { r.set("Lap", 4); }},
  };
  return all;
}

TEST(SettingsStorePowerCut, EveryStateACutCanLeaveOpensWithWhatWasPromised) {
  TempDir dir, cut;
  const std::string path = (dir.path / "settings.db").string();

  // Record the run; history[i] is the model after step i (history[0]: nothing yet), ghosts[i]
  // the ghost file's bytes.
  std::vector<Values> history{Values{}};
  std::vector<std::string> ghosts{std::string()};
  std::set<std::string> keys;
  std::vector<FileOp> ops;
  {
    brindle_test::FileOpRecorder recorder(dir.path);
    recorder.start();
    Session run;
    for (size_t i = 0; i < steps().size(); ++i) {
      steps()[i].run(run, path);
      history.push_back(run.model);
      ghosts.push_back(run.ghost);
      recorder.mark(static_cast<int>(i + 1), steps()[i].durable);
    }
    run.store.reset();  // closed after the last mark: the run ends with sets in the log only
    recorder.stop();
    keys = run.keys;
    ops = recorder.ops();
  }
  const int last_step = static_cast<int>(steps().size());

  brindle_test::NoSyncs fast;
  std::mt19937 rng(20270102);
  std::set<std::tuple<size_t, int, int>> states_seen;  // a hash of the files, the steps allowed
  int prefixes = 0, states = 0, damaged_logs = 0, ghost_temps_left = 0;
  int done = 0, promised = 0;  // steps returned, and the last durable one, before the cut
  for (size_t end = 0; end <= ops.size(); ++end) {
    if (end > 0 && ops[end - 1].kind == FileOp::mark) {
      done = ops[end - 1].step;
      if (ops[end - 1].durable) promised = done;
    }
    if (end < ops.size() && ops[end].kind == FileOp::mark) continue;  // the same files as the next
    ++prefixes;

    // Which of the unsynced writes reach the disk.
    const std::vector<size_t> open = brindle_test::unsynced(ops, end);
    std::vector<std::pair<std::string, std::set<size_t>>> mixes;
    std::set<size_t> all(open.begin(), open.end());
    mixes.push_back({"kill", all});
    mixes.push_back({"none kept", {}});
    for (size_t i : open) {
      std::set<size_t> but = all;
      but.erase(i);
      mixes.push_back({"all but op " + std::to_string(i), but});
      mixes.push_back({"only op " + std::to_string(i), {i}});
    }
    for (int k = 0; k < 4 && open.size() > 2; ++k) {
      std::set<size_t> some;
      for (size_t i : open)
        if (rng() % 2) some.insert(i);
      mixes.push_back({"random mix", some});
    }

    for (const auto& [mix, kept] : mixes) {
      Files files = brindle_test::replay({}, ops, end, [&](size_t i) {
        return ops[i].kind == FileOp::remove || !all.contains(i) || kept.contains(i);
      });
      // The values after a whole step: after a kill, the last one returned or the one under
      // way; after a power cut, any from the last promise on.
      const bool is_kill = mix == "kill";
      const int lowest = is_kill ? done : promised;
      const int highest = std::min(done + 1, last_step);
      std::string joined;
      for (const auto& [name, bytes] : files) joined += name + '\0' + bytes + '\0';
      if (!states_seen.insert({std::hash<std::string>{}(joined), lowest, highest}).second) continue;
      ++states;

      const std::string under_way = done < last_step ? steps()[static_cast<size_t>(done)].what : "nothing";
      SCOPED_TRACE("cut after op " + std::to_string(end) + " of " + std::to_string(ops.size()) + " (" +
                   std::to_string(done) + " steps done, under way: " + under_way + "), " + mix);
      brindle_test::lay_out(cut.path, files);
      const std::string cut_db = (cut.path / "settings.db").string();
      std::vector<std::string> lines;
      std::unique_ptr<pf::SettingsStore> store;
      try {
        store = std::make_unique<pf::SettingsStore>(cut_db, [&](const std::string& l) { lines.push_back(l); });
      } catch (const pf::StoreError& e) {
        ADD_FAILURE() << "does not open: " << e.what();
        continue;
      }
      Values now;
      for (const std::string& key : keys)
        if (auto e = store->lookup(key)) now[key] = form(e);

      bool matches = false;
      for (int s = lowest; s <= highest && !matches; ++s) matches = now == history[static_cast<size_t>(s)];
      if (!matches) {
        std::string shown;
        for (const auto& [k, v] : now) shown += k + "=" + v + " ";
        ADD_FAILURE() << "values " << shown << "are after no step from " << lowest << " to " << highest;
      }

      // Nothing is reported, unless the cut left frames of the log past a hole: then one line,
      // and the log as it was is kept beside.
      if (is_kill) {
        EXPECT_TRUE(lines.empty()) << lines.front();
      }
      if (!lines.empty()) {
        ++damaged_logs;
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged log"), std::string::npos) << lines[0];
        ASSERT_TRUE(fs::exists(cut_db + ".damaged-1-wal")) << lines[0];
      }

      // A ghost save lasts once it returns, so after a kill or a power cut alike the ghost is
      // the last one saved or the one being saved, whole.
      const auto ghost = files.find("Ghost");
      const std::string on_disk = ghost == files.end() ? std::string() : ghost->second;
      const size_t first = static_cast<size_t>(done), next = static_cast<size_t>(highest);
      EXPECT_TRUE(on_disk == ghosts[first] || on_disk == ghosts[next])
          << "a ghost of " << on_disk.size() << " bytes, neither the last saved (" << ghosts[first].size()
          << ") nor the one being saved (" << ghosts[next].size() << ")";
      const std::string cut_ghost = (cut.path / "Ghost").string();
      std::vector<GhostShot> read_back;
      std::string why;
      if (!on_disk.empty()) {
        EXPECT_EQ(ghost_file::load(cut_ghost, read_back, why), ghost_file::Load::ok) << why;
      }
      // What a cut left of a save (a temporary file, whole or not) does not stand in the way.
      ghost_temps_left += files.contains("Ghost.tmp");
      EXPECT_TRUE(ghost_file::save(cut_ghost, ghost_of(7), why)) << why;
      EXPECT_EQ(ghost_file::load(cut_ghost, read_back, why), ghost_file::Load::ok) << why;
      EXPECT_EQ(read_back.size(), 7u);
    }
  }
  EXPECT_GT(prefixes, 50);
  EXPECT_GT(ghost_temps_left, 0) << "some cut falls inside a ghost save";
  std::printf("[ power cut ] %zu file calls, %d prefixes replayed, %d distinct states opened, %d with a damaged log, "
              "%d with a ghost save's temporary file\n",
              ops.size(), prefixes, states, damaged_logs, ghost_temps_left);
}

}  // namespace
