// Every saved key of the catalogue at the values only the outside can put there — the 32-bit
// limits, -1, 0, and text where a number belongs (or a number where text does) — followed by a
// tour of the screens that read keys: the menu, the garage, the level select, the loader and a
// few frames of the race, whose Next then advances from that level. Meant for the sanitizer
// build, where an overflow or a read outside a table stops the run.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "race/quest_manager.h"
#include "tests/services/game_fixture.h"

using services_test::Game;

namespace {

using Value = std::variant<int, std::string>;

std::string describe(const Value& v) {
  return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : "\"" + std::get<std::string>(v) + "\"";
}

// The race runs in the mode whose keys are swept: Horse Mode for the horse keys.
void tour(Game& g, int mode) {
  for (const char* scene : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading"}) {
    g.eng.start(scene);
    g.frames(1);
  }
  RunState::of(g.eng).choice = mode;
  g.eng.start("Race");
  g.frames(2);
  if (QuestManager* qm = g.eng.find_of_type<QuestManager>()) qm->rules.startNext();
  g.frames(1);
  RunState::of(g.eng).choice = 0;
}

// The rules' keys, then the game's own.
std::vector<keys::Entry> every_key() {
  std::vector<keys::Entry> out(keys::all.begin(), keys::all.end());
  out.insert(out.end(), keys::own.begin(), keys::own.end());
  return out;
}

// Every key of the catalogue in turn at `v`, the others absent, each followed by the tour.
void sweep(const Value& v) {
  Game g;
  auto& s = g.prefs();
  const std::vector<keys::Entry> catalogue = every_key();
  for (const keys::Entry& e : catalogue) {
    SCOPED_TRACE(std::string(e.name) + " = " + describe(v));
    for (const keys::Entry& other : catalogue) s.delete_key(other.name);
    // Tutorials seen, so the race sets up the saved level rather than the tutorial's.
    keys::Tutorial.set(s, 1);
    keys::Tutorial2.set(s, 1);
    // A text key gets a number's text too: what a number key holds when read as text.
    if (const int* n = std::get_if<int>(&v)) {
      e.is_text ? s.set_string(e.name, std::to_string(*n)) : s.set_int(e.name, *n);
    } else {
      e.is_text ? s.set_int(e.name, 7) : s.set_string(e.name, std::get<std::string>(v));
    }
    const std::string name(e.name);
    const bool horse = name == "Quest1" || name == "Tutorial2" || name == "horse" || name.rfind("Horse", 0) == 0 ||
                       name.rfind("BestTimeHorse", 0) == 0;
    tour(g, horse ? 1 : 0);
    // The race's Next added to the level index and the balance: at the top they stay there.
    if (v == Value(INT_MAX) && (name == "Quest" || name == "Quest1" || name == "TotalScore")) {
      EXPECT_EQ(s.get_int(e.name), INT_MAX);
    }
  }
}

// One test per value, so the runner can spread them.
TEST(SavedKeysSweep, AtIntMin) { sweep(INT_MIN); }
TEST(SavedKeysSweep, AtMinusOne) { sweep(-1); }
TEST(SavedKeysSweep, AtZero) { sweep(0); }
TEST(SavedKeysSweep, AtIntMax) { sweep(INT_MAX); }
TEST(SavedKeysSweep, AsTheOtherType) { sweep(std::string("x")); }

}  // namespace
