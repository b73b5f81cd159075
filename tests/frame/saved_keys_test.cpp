#include "frame/saved_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame/run_state.h"
#include "frontend/gameplay.h"
#include "frontend/mainmenu.h"
#include "platform/core/registry.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Member order matters: the store's path is built from dir, so dir must come first. Destruction
// runs the other way, so the store goes before the folder that holds its file.
struct TempStore {
  testkit::TempDir dir{"brindle-keys"};
  std::unique_ptr<pf::SettingsStore> store = std::make_unique<pf::SettingsStore>((dir.path / "settings.db").string());
};

using keys::Absent;

// One row of the table below, compared field by field with the catalogue entry at the same index.
struct Expected {
  const char* name;
  bool is_text;
  Absent absent;
};

// Every saved key, written out letter for letter as the game's list of keys has them.
const Expected kEveryKey[] = {
    {"mode", false, Absent::empty},
    {"Mode", false, Absent::empty},
    {"Quest", false, Absent::empty},
    {"Quest1", false, Absent::empty},
    {"Bike", false, Absent::empty},
    {"horse", false, Absent::empty},
    {"Tutorial", false, Absent::empty},
    {"Tutorial2", false, Absent::empty},
    {"FreeModeLock", true, Absent::tested},
    {"TotalScore", false, Absent::empty},
    {"car1", false, Absent::empty},
    {"car2", false, Absent::empty},
    {"car3", false, Absent::empty},
    {"car4", false, Absent::empty},
    {"car5", false, Absent::empty},
    {"car6", false, Absent::empty},
    {"car7", false, Absent::empty},
    {"car8", false, Absent::empty},
    {"Horse1", false, Absent::empty},
    {"Horse2", false, Absent::empty},
    {"Horse3", false, Absent::empty},
    {"BikeOneMaterial", false, Absent::empty},
    {"BikeTwoMaterial", false, Absent::empty},
    {"BikeThreeMaterial", false, Absent::empty},
    {"BikeFourMaterial", false, Absent::empty},
    {"BikeFiveMaterial", false, Absent::empty},
    {"HorseOneMaterial", false, Absent::empty},
    {"HorseTwoMaterial", false, Absent::empty},
    {"HorseThreeMaterial", false, Absent::empty},
    {"Days", false, Absent::empty},
    {"year", false, Absent::tested},
    {"month", false, Absent::tested},
    {"day", false, Absent::tested},
    {"hour", false, Absent::tested},
    {"minute", false, Absent::tested},
    {"second", false, Absent::tested},
    {"timerewardtime", false, Absent::reader_default},
    {"MY_REWARD_KEY", false, Absent::empty},
    {"watchv", false, Absent::empty},
    {"watchtime", false, Absent::empty},
    {"Firstdate", true, Absent::empty},
    {"SeenTime", true, Absent::empty},
    {"BehindSince", true, Absent::empty},
    {"WatchYes", false, Absent::empty},
    {"skiplevel", false, Absent::empty},
    {"Music", false, Absent::empty},
    {"PrivacyPolicy", false, Absent::empty},
    {"Vehicle", false, Absent::tested},
};

// The sizes are asserted first because the loop indexes both lists with the same i. Order counts
// as well: two swapped entries fail even if the set of names is unchanged.
TEST(SavedKeys, TheCatalogueIsExactlyTheListOfKeys) {
  ASSERT_EQ(keys::all.size(), std::size(kEveryKey));
  std::set<std::string_view> names;
  for (size_t i = 0; i < keys::all.size(); ++i) {
    const keys::Entry& e = keys::all[i];
    const Expected& x = kEveryKey[i];
    SCOPED_TRACE(x.name);
    EXPECT_EQ(e.name, x.name);
    EXPECT_EQ(e.is_text, x.is_text);
    EXPECT_EQ(e.absent, x.absent);
    // insert() gives false in second when the name is already there. Comparison is by letter case,
    // so "mode" and "Mode" pass as two names.
    EXPECT_TRUE(names.insert(e.name).second) << "listed twice";
  }
}

// Every key is read both as a number and as text, whatever its own type, and both reads must give
// the empty value.
TEST(SavedKeys, EveryKeyReadsAsAbsentInAFreshStore) {
  TempStore t;
  pf::SettingsStore& s = *t.store;
  for (const keys::Entry& e : keys::all) {
    SCOPED_TRACE(std::string(e.name));
    EXPECT_FALSE(s.has_key(e.name));
    EXPECT_EQ(s.get_int(e.name), 0);
    EXPECT_EQ(s.get_int(e.name, 1234), 1234);  // a reader's own default wins while absent
    EXPECT_EQ(s.get_string(e.name), "");
  }
}

TEST(SavedKeys, TypedKeysReadWhatTheyWroteAndNoOtherKey) {
  TempStore t;
  pf::SettingsStore& s = *t.store;
  keys::Quest.set(s, 7);
  keys::FreeModeLock.set(s, "unlocked");
  EXPECT_EQ(keys::Quest.get(s), 7);
  // Quest1 begins with the name just written, so a 0 here shows that names are matched whole and
  // not by prefix.
  EXPECT_EQ(keys::Quest1.get(s), 0);
  // The raw store sees the same value under the plain name, so typed and untyped access can be
  // mixed on one key.
  EXPECT_EQ(s.get_int("Quest"), 7);
  EXPECT_EQ(keys::FreeModeLock.get(s), "unlocked");
  EXPECT_TRUE(keys::FreeModeLock.has(s));

  keys::mode.set(s, 1);  // "mode" and "Mode" are two keys
  EXPECT_EQ(keys::Mode.get(s), 0);
  EXPECT_FALSE(keys::Mode.has(s));

  // The caller's 30 is used only while the key is absent; once 33 is saved, the same call returns
  // 33.
  EXPECT_EQ(keys::timerewardtime.get(s, 30), 30);
  keys::timerewardtime.set(s, 33);
  EXPECT_EQ(keys::timerewardtime.get(s, 30), 33);

  // Erasing must leave the key absent, not merely zero, which is why has() is checked beside
  // get().
  keys::Days.set(s, 6);
  keys::Days.erase(s);
  EXPECT_FALSE(keys::Days.has(s));
  EXPECT_EQ(keys::Days.get(s), 0);

  // The plain sum would pass INT32_MAX by 90. add() stops at the limit instead of wrapping, and it
  // both returns and saves the limited value.
  keys::TotalScore.set(s, INT32_MAX - 10);  // a saved value from outside the game
  EXPECT_EQ(keys::TotalScore.add(s, 100), INT32_MAX);
  EXPECT_EQ(keys::TotalScore.get(s), INT32_MAX);
}

TEST(SavedKeys, ProgressResetSetsThreeKeysInOrderAndNothingElse) {
  ASSERT_EQ(keys::progress_reset_keys.size(), 3u);
  EXPECT_EQ(keys::progress_reset_keys[0].name, "TotalScore");
  EXPECT_EQ(keys::progress_reset_keys[1].name, "Bike");
  EXPECT_EQ(keys::progress_reset_keys[2].name, "horse");

  TempStore t;
  pf::SettingsStore& s = *t.store;
  // Every other key holds a value of its type; the three reset keys too.
  for (const keys::Entry& e : keys::all) {
    // The numbers are never 0, so a reset key stands out from a kept one: "Bike" holds 40 + 4 = 44
    // and "TotalScore" 50 before the reset.
    if (e.is_text)
      s.set_string(e.name, "kept " + std::string(e.name));
    else
      s.set_int(e.name, 40 + static_cast<int>(e.name.size()));
  }
  keys::reset_progress(s);
  for (const keys::Entry& e : keys::all) {
    SCOPED_TRACE(std::string(e.name));
    const bool reset = e.name == "TotalScore" || e.name == "Bike" || e.name == "horse";
    // The reset writes zeros and does not erase, so even the three reset keys are still present.
    EXPECT_TRUE(s.has_key(e.name));
    if (e.is_text)
      EXPECT_EQ(s.get_string(e.name), "kept " + std::string(e.name));
    else
      EXPECT_EQ(s.get_int(e.name), reset ? 0 : 40 + static_cast<int>(e.name.size()));
  }

  // On a fresh store the reset makes exactly those three keys.
  TempStore fresh;
  keys::reset_progress(*fresh.store);
  for (const keys::Entry& e : keys::all) {
    const bool reset = e.name == "TotalScore" || e.name == "Bike" || e.name == "horse";
    EXPECT_EQ(fresh.store->has_key(e.name), reset) << e.name;
  }
}

// The game's own keys: a best time per mode and level card, spelt as the cards number them,
// none of them a rule's key, absent in a fresh store and left alone by the progress reset.
TEST(SavedKeys, TheGameOwnKeysAreOneBestTimePerModeAndCard) {
  ASSERT_EQ(keys::own.size(), 40u);
  std::set<std::string_view> rules;
  for (const keys::Entry& e : keys::all) rules.insert(e.name);
  TempStore t;
  pf::SettingsStore& s = *t.store;
  for (size_t i = 0; i < keys::own.size(); ++i) {
    const keys::Entry& e = keys::own[i];
    const std::string expected = (i < 20 ? "BestTimeBike" : "BestTimeHorse") + std::to_string(i % 20 + 1);
    SCOPED_TRACE(expected);
    EXPECT_EQ(e.name, expected);
    EXPECT_FALSE(e.is_text);
    EXPECT_EQ(e.absent, Absent::empty);
    EXPECT_EQ(rules.count(e.name), 0u) << "a rule's key";
    EXPECT_FALSE(s.has_key(e.name));
    s.set_int(e.name, 5000 + static_cast<int>(i));
  }
  keys::reset_progress(s);
  for (size_t i = 0; i < keys::own.size(); ++i)
    EXPECT_EQ(s.get_int(keys::own[i].name), 5000 + static_cast<int>(i)) << keys::own[i].name;
}

TEST(SavedKeys, SelectionIsClassWideStartsAtZeroAndIsReachableByName) {
  struct Field {
    const char* cls;
    const char* field;
    int* value;
  };
  pf::Engine eng;
  RunState& run = RunState::of(eng);
  const Field fields[] = {
      {"mainmenu", "choice", &run.choice},
      {"gameplay", "count", &run.count},
      {"gameplay", "HelmetNumber", &run.HelmetNumber},
      {"gameplay", "HorseHelmatNumber", &run.HorseHelmatNumber},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(std::string(f.cls) + "." + f.field);
    EXPECT_EQ(*f.value, 0);
    const pf::ClassInfo* info = pf::ClassRegistry::instance().find(f.cls);
    ASSERT_NE(info, nullptr);
    const pf::FieldInfo* field = info->field(f.field);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->is_static);
    // Written by name, it is the engine's own value.
    ASSERT_TRUE(field->set(pf::Subject(eng), 2));
    EXPECT_EQ(*f.value, 2);
  }
  // A new launch (a new engine) starts the selection again; the first keeps its own.
  pf::Engine next;
  for (const Field& f : fields) {
    const pf::FieldInfo* field = pf::ClassRegistry::instance().find(f.cls)->field(f.field);
    EXPECT_EQ(format_value(field->get(pf::Subject(next))), "0") << f.cls << "." << f.field;
    EXPECT_EQ(*f.value, 2) << f.cls << "." << f.field;
  }
}

}  // namespace
