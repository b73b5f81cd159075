// A level's best time: which key holds it, what a saved value from outside reads as, when a win
// replaces it, how it is written out, and the level card that shows it.
#include "race/best_times.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "frame/run_state.h"
#include "frontend/clmanager.h"
#include "race/finish.h"
#include "race/level_table.h"
#include "tests/services/game_fixture.h"

namespace {

using services_test::Game;
using Best = std::optional<int>;

TEST(BestTimes, EachLevelHasTheKeyOfItsModeAndCard) {
  struct Case {
    int level;
    const char* key;  // null: none
  };
  const Case cases[] = {{0, "BestTimeBike1"},   {4, "BestTimeBike5"},    {25, "BestTimeBike6"},
                        {39, "BestTimeBike20"}, {5, "BestTimeHorse1"},   {24, "BestTimeHorse20"},
                        {-1, nullptr},          {40, nullptr},           {INT_MIN, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const keys::IntKey* k = best_times::key(c.level);
    if (!c.key) {
      EXPECT_EQ(k, nullptr);
      continue;
    }
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name, c.key);
  }
  // The forty levels take the forty keys, one each.
  std::set<std::string_view> taken;
  for (int level = 0; level < levels::kLevelCount; ++level) taken.insert(best_times::key(level)->name);
  std::set<std::string_view> own;
  for (const keys::Entry& e : keys::own) own.insert(e.name);
  EXPECT_EQ(taken, own);
}

// Level 0 allows 90 s, level 8 210 s: only a time more than 0 and within the limit is a best.
TEST(BestTimes, ASavedValueNoWinCouldTakeReadsAsNoneAndTheNextWinReplacesIt) {
  struct Case {
    int level;
    std::optional<int> saved;  // none: a text where the number belongs
    Best reads;
  };
  const Case cases[] = {
      {0, INT_MIN, std::nullopt}, {0, -1, std::nullopt},    {0, 0, std::nullopt},   {0, 150, 150},
      {0, 9000, 9000},            {0, 9001, std::nullopt},  {0, INT_MAX, std::nullopt},
      {0, std::nullopt, std::nullopt},                      {8, 20999, 20999},      {8, 21001, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " saved " + (c.saved ? std::to_string(*c.saved) : "text"));
    Game g;
    pf::SettingsStore& s = g.prefs();
    const keys::IntKey& key = *best_times::key(c.level);
    if (c.saved)
      key.set(s, *c.saved);
    else
      s.set_string(key.name, "5593");
    EXPECT_EQ(best_times::read(s, c.level), c.reads);
    // A win of 1 s is faster than any best; one as slow as the limit only replaces none.
    const int limit = static_cast<int>(levels::row(c.level)->time_limit * 100);
    EXPECT_EQ(best_times::keep(s, c.level, limit), !c.reads.has_value());
    EXPECT_EQ(best_times::read(s, c.level), c.reads ? *c.reads : limit);
    EXPECT_TRUE(best_times::keep(s, c.level, 100));
    EXPECT_EQ(key.get(s), 100);
  }
}

TEST(BestTimes, OnlyAFasterWinOfTheSameLevelReplacesTheBest) {
  Game g;
  pf::SettingsStore& s = g.prefs();
  struct Step {
    int level;
    int hundredths;
    bool kept;
  };
  const Step steps[] = {
      {0, 5000, true},   // the first win
      {0, 5000, false},  // as fast
      {0, 6000, false},  // slower
      {0, 4999, true},   // faster
      {0, 0, false},     // no win takes no time
      {0, 9001, false},  // nor more than the limit
      {5, 7000, true},   // Horse Mode's level 1 has its own best
      {40, 100, false},  // no such level
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(std::to_string(st.level) + " in " + std::to_string(st.hundredths));
    EXPECT_EQ(best_times::keep(s, st.level, st.hundredths), st.kept);
  }
  EXPECT_EQ(best_times::read(s, 0), Best(4999));
  EXPECT_EQ(best_times::read(s, 5), Best(7000));
  EXPECT_EQ(best_times::read(s, 1), std::nullopt);
}

TEST(BestTimes, RaceTimesAndPlacesAsTheyAreShown) {
  const std::pair<int, const char*> times[] = {
      {0, "0:00.00"}, {7, "0:00.07"}, {5593, "0:55.93"}, {6000, "1:00.00"}, {12962, "2:09.62"}, {-5, "0:00.00"}};
  for (const auto& [hundredths, text] : times) EXPECT_EQ(best_times::clock_text(hundredths), text) << hundredths;
  const std::pair<int, const char*> places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                {22, "22nd"}, {100, "100th"}, {111, "111th"}};
  for (const auto& [place, text] : places) EXPECT_EQ(place_text(place), text) << place;
}

// The level select's first Bike-Mode card with card 1's saved value: its tag and tick, or neither.
TEST(BestTimes, TheLevelCardShowsAWonLevelsBestAndTickAndNothingElse) {
  struct Case {
    std::optional<int> saved;  // none: never written
    const char* shows;         // null: neither tag nor tick
  };
  const Case cases[] = {{5593, "0:55.93"}, {9000, "1:30.00"},     {std::nullopt, nullptr},
                        {0, nullptr},      {-5593, nullptr},      {9001, nullptr},
                        {INT_MIN, nullptr}, {INT_MAX, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
    Game g;
    RunState::of(g.eng).choice = 0;
    if (c.saved) keys::BestTimeBike[0].set(g.prefs(), *c.saved);
    g.eng.start("CrazyLevelScene");
    g.frames(2);
    auto* manager = g.eng.find_of_type<CLManager>();
    ASSERT_NE(manager, nullptr);
    const std::vector<pf::GameObject*> cards = manager->container[0]->children();
    ASSERT_EQ(cards.size(), 20u);
    for (size_t i = 0; i < cards.size(); ++i) {
      const auto* best = cards[i]->get<LevelBest>();
      ASSERT_NE(best, nullptr);
      const bool won = i == 0 && c.shows;
      EXPECT_EQ(best->Tag->active_in_hierarchy(), won) << "card " << i + 1;
      EXPECT_EQ(best->Mark->active_in_hierarchy(), won) << "card " << i + 1;
      if (won) {
        EXPECT_EQ(best->Time->text, c.shows);
      }
    }
  }
}

}  // namespace
