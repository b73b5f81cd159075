// Every key the game keeps in the settings store, with its type and what it reads as before
// its first write. Game code names keys only through these constants (keys::TotalScore, never
// "TotalScore"), so a key's spelling lives in one place: "Mode" and "mode", "Bike" and
// "horse" are different keys, letter for letter.
//
// A key offers the store's operations: get (0 or "" when absent), get with the reader's own
// default, set, has and erase; writing out now is pf::SettingsStore::write_out_now(). add()
// is get then set, saturating at the 32-bit limits, because a saved value may come from
// outside the game and is used as it is.
//
// The selection that carries the player's choices between scenes is not saved; it lives in
// class-wide fields of the screens that set it, each 0 at start and kept across scene loads:
//   RunState::of(engine()).choice             frontend/mainmenu.h   current mode: 0 Bike Mode, 1 Horse Mode
//   RunState::of(engine()).count              frontend/gameplay.h   chosen rider of the mode, 0 to 2
//   RunState::of(engine()).HelmetNumber       frontend/gameplay.h   chosen bike-rider skin, 0 to 5
//   RunState::of(engine()).HorseHelmatNumber  frontend/gameplay.h   chosen horse skin, 0 to 3
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"
#include "frame/run_state.h"

namespace keys {

// What a key reads as before its first write.
enum class Absent {
  empty,           // 0 or ""
  reader_default,  // the reader passes its own default to get()
  tested,          // the reader asks has() to tell a key never written from one set to 0
};

struct IntKey {
  std::string_view name;
  Absent absent = Absent::empty;

  int get(const pf::SettingsStore& s) const { return s.get_int(name); }
  int get(const pf::SettingsStore& s, int default_value) const { return s.get_int(name, default_value); }
  void set(pf::SettingsStore& s, int value) const { s.set_int(name, value); }
  int add(pf::SettingsStore& s, int64_t delta) const { return s.add_int(name, delta); }
  bool has(const pf::SettingsStore& s) const { return s.has_key(name); }
  void erase(pf::SettingsStore& s) const { s.delete_key(name); }
};

struct TextKey {
  std::string_view name;
  Absent absent = Absent::empty;

  std::string get(const pf::SettingsStore& s) const { return s.get_string(name); }
  void set(pf::SettingsStore& s, std::string_view value) const { s.set_string(name, value); }
  bool has(const pf::SettingsStore& s) const { return s.has_key(name); }
  void erase(pf::SettingsStore& s) const { s.delete_key(name); }
};

// ---- mode and level progress ----
inline constexpr IntKey mode{"mode"};    // mode last picked on the main menu: 0 Bike, 1 Horse
inline constexpr IntKey Mode{"Mode"};    // mode of the level-select screen last opened
inline constexpr IntKey Quest{"Quest"};  // Bike-Mode level table index to play next
inline constexpr IntKey Quest1{"Quest1"};  // the same for Horse Mode
inline constexpr IntKey Bike{"Bike"};      // highest unlocked Bike-Mode level button
inline constexpr IntKey horse{"horse"};    // the same for Horse Mode
inline constexpr IntKey Tutorial{"Tutorial"};    // 1 once the Bike-Mode tutorial has started
inline constexpr IntKey Tutorial2{"Tutorial2"};  // the same for Horse Mode
inline constexpr TextKey FreeModeLock{"FreeModeLock", Absent::tested};  // "unlocked" or not

// ---- coins ----
inline constexpr IntKey TotalScore{"TotalScore"};  // the coin balance

// ---- garage ownership: 1 = owned; rider 0 is always owned and has no key ----
inline constexpr IntKey car1{"car1"};
inline constexpr IntKey car2{"car2"};
inline constexpr IntKey car3{"car3"};  // car3 to car8 and Horse3: riders no screen shows
inline constexpr IntKey car4{"car4"};
inline constexpr IntKey car5{"car5"};
inline constexpr IntKey car6{"car6"};
inline constexpr IntKey car7{"car7"};
inline constexpr IntKey car8{"car8"};
inline constexpr IntKey Horse1{"Horse1"};
inline constexpr IntKey Horse2{"Horse2"};
inline constexpr IntKey Horse3{"Horse3"};

// ---- rider skins: 1 = owned; skin 0 is the default look and has no key ----
inline constexpr IntKey BikeOneMaterial{"BikeOneMaterial"};
inline constexpr IntKey BikeTwoMaterial{"BikeTwoMaterial"};
inline constexpr IntKey BikeThreeMaterial{"BikeThreeMaterial"};
inline constexpr IntKey BikeFourMaterial{"BikeFourMaterial"};
inline constexpr IntKey BikeFiveMaterial{"BikeFiveMaterial"};
inline constexpr IntKey HorseOneMaterial{"HorseOneMaterial"};
inline constexpr IntKey HorseTwoMaterial{"HorseTwoMaterial"};
inline constexpr IntKey HorseThreeMaterial{"HorseThreeMaterial"};

// ---- rewards ----
inline constexpr IntKey Days{"Days"};  // calendar days claimed in the cycle; erased after the 7th
// When the next calendar day may be claimed, local time; all six are tested through "year".
inline constexpr IntKey year{"year", Absent::tested};
inline constexpr IntKey month{"month", Absent::tested};
inline constexpr IntKey day{"day", Absent::tested};
inline constexpr IntKey hour{"hour", Absent::tested};
inline constexpr IntKey minute{"minute", Absent::tested};
inline constexpr IntKey second{"second", Absent::tested};
// Wait of the timed reward in minutes; its reader passes the configured interval as default.
inline constexpr IntKey timerewardtime{"timerewardtime", Absent::reader_default};
inline constexpr IntKey MY_REWARD_KEY{"MY_REWARD_KEY"};  // prizes reported by the reward package
inline constexpr IntKey watchv{"watchv"};                // coin videos watched in the window, 0 to 3
inline constexpr IntKey watchtime{"watchtime"};          // 1 while the wait after the third runs
inline constexpr TextKey Firstdate{"Firstdate"};         // when that wait ends; "" when none runs
// The latest local wall-clock time the rewards have seen, and when the clock was first seen
// behind it ("" while it is not): the rewards' clock (rewards/local_time.h).
inline constexpr TextKey SeenTime{"SeenTime"};
inline constexpr TextKey BehindSince{"BehindSince"};
inline constexpr IntKey WatchYes{"WatchYes"};    // 1 = a rewarded video paid out, coins still due
inline constexpr IntKey skiplevel{"skiplevel"};  // 1 = the running level is to be skipped

// ---- settings and consent ----
inline constexpr IntKey Music{"Music"};                  // 0 music on, 1 off
inline constexpr IntKey PrivacyPolicy{"PrivacyPolicy"};  // 1 = the privacy notice was accepted
inline constexpr IntKey Vehicle{"Vehicle", Absent::tested};  // highest showroom index

// ---- the game's own keys, not read by any rule ----
// A level's best winning time on the race clock, in hundredths of a second, one key per mode
// and level card (numbered 1 to 20 in the mode's play order, as the level select shows them):
// "BestTimeBike1" ... "BestTimeBike20", "BestTimeHorse1" ... "BestTimeHorse20". Absent until
// the level is first won; a later win writes its time only when it is faster. Read and written
// through race/best_times.h alone (the success box and the level cards); no rule reads them.
inline constexpr int kBestTimeCards = 20;
inline constexpr std::array<IntKey, kBestTimeCards> BestTimeBike = {{
    IntKey{"BestTimeBike1"}, IntKey{"BestTimeBike2"}, IntKey{"BestTimeBike3"}, IntKey{"BestTimeBike4"},
    IntKey{"BestTimeBike5"}, IntKey{"BestTimeBike6"}, IntKey{"BestTimeBike7"}, IntKey{"BestTimeBike8"},
    IntKey{"BestTimeBike9"}, IntKey{"BestTimeBike10"}, IntKey{"BestTimeBike11"}, IntKey{"BestTimeBike12"},
    IntKey{"BestTimeBike13"}, IntKey{"BestTimeBike14"}, IntKey{"BestTimeBike15"}, IntKey{"BestTimeBike16"},
    IntKey{"BestTimeBike17"}, IntKey{"BestTimeBike18"}, IntKey{"BestTimeBike19"}, IntKey{"BestTimeBike20"},
}};
inline constexpr std::array<IntKey, kBestTimeCards> BestTimeHorse = {{
    IntKey{"BestTimeHorse1"}, IntKey{"BestTimeHorse2"}, IntKey{"BestTimeHorse3"}, IntKey{"BestTimeHorse4"},
    IntKey{"BestTimeHorse5"}, IntKey{"BestTimeHorse6"}, IntKey{"BestTimeHorse7"}, IntKey{"BestTimeHorse8"},
    IntKey{"BestTimeHorse9"}, IntKey{"BestTimeHorse10"}, IntKey{"BestTimeHorse11"}, IntKey{"BestTimeHorse12"},
    IntKey{"BestTimeHorse13"}, IntKey{"BestTimeHorse14"}, IntKey{"BestTimeHorse15"}, IntKey{"BestTimeHorse16"},
    IntKey{"BestTimeHorse17"}, IntKey{"BestTimeHorse18"}, IntKey{"BestTimeHorse19"}, IntKey{"BestTimeHorse20"},
}};

// The catalogue as one table, in the order above; the game's own keys follow in `own`.
struct Entry {
  std::string_view name;
  bool is_text;
  Absent absent;
};
constexpr Entry entry(const IntKey& k) { return {k.name, false, k.absent}; }
constexpr Entry entry(const TextKey& k) { return {k.name, true, k.absent}; }

inline constexpr std::array all = {
    entry(mode), entry(Mode), entry(Quest), entry(Quest1), entry(Bike), entry(horse),
    entry(Tutorial), entry(Tutorial2), entry(FreeModeLock),
    entry(TotalScore),
    entry(car1), entry(car2), entry(car3), entry(car4), entry(car5), entry(car6), entry(car7),
    entry(car8), entry(Horse1), entry(Horse2), entry(Horse3),
    entry(BikeOneMaterial), entry(BikeTwoMaterial), entry(BikeThreeMaterial),
    entry(BikeFourMaterial), entry(BikeFiveMaterial), entry(HorseOneMaterial),
    entry(HorseTwoMaterial), entry(HorseThreeMaterial),
    entry(Days), entry(year), entry(month), entry(day), entry(hour), entry(minute),
    entry(second), entry(timerewardtime), entry(MY_REWARD_KEY), entry(watchv),
    entry(watchtime), entry(Firstdate), entry(SeenTime), entry(BehindSince), entry(WatchYes), entry(skiplevel),
    entry(Music), entry(PrivacyPolicy), entry(Vehicle),
};

// The game's own keys as one table: Bike Mode's best times, then Horse Mode's.
inline constexpr std::array<Entry, 2 * kBestTimeCards> own = [] {
  std::array<Entry, 2 * kBestTimeCards> out{};
  for (size_t i = 0; i < static_cast<size_t>(kBestTimeCards); ++i) {
    out[i] = entry(BestTimeBike[i]);
    out[kBestTimeCards + i] = entry(BestTimeHorse[i]);
  }
  return out;
}();

// The keys a progress reset sets to 0, in the order it sets them.
inline constexpr std::array progress_reset_keys = {TotalScore, Bike, horse};

// The main menu's reset of progress: coins and the unlocked level buttons back to 0.
// Level indices, owned riders and skins, tutorials, rewards, music and consent stay.
// One commit: a kill part way never leaves the coins reset and the levels not.
inline void reset_progress(pf::SettingsStore& store) {
  store.batch([&] {
    for (const IntKey& k : progress_reset_keys) k.set(store, 0);
  });
}

}  // namespace keys
