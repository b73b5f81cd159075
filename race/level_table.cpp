/*
 * Builds the table of forty levels at compile time from two four-row cycles, and answers yes-or-no
 * questions about a level by its index. The manager takes limits and scenery from row() and asks
 * the list functions what to display and how to judge. The lists repeat cycle positions by hand,
 * so a change to a cycle or its order has to be carried into them as well.
 */
#include "race/level_table.h"

#include <algorithm>
#include <initializer_list>

namespace levels {

namespace {

using enum Mode;
using enum Kind;
using enum Cleared;

// Bike Mode cycles city race ("city", 90 s), city race ("City", 180 s), desert coins (180 s),
// city close calls (90 s); Horse Mode city race (120 s), city race (210 s), desert coins
// (210 s), snow close calls (210 s).
constexpr LevelRow kBikeCycle[4] = {
    {bike, 90, "City", "city", "BikeCity", none, race},
    {bike, 180, "City", "City", "BikeCity", none, race},
    {bike, 180, "Desert", "sand", "BikeDesert", none, coins},
    {bike, 90, "City", "City", "BikeCity", bikecall, close_calls},
};
constexpr LevelRow kHorseCycle[4] = {
    {horse, 120, "City", "city", "HorseCity", none, race},
    {horse, 210, "City", "City", "HorseCity", none, race},
    {horse, 210, "Desert", "sand", "HorseDesert", none, coins},
    {horse, 210, "Snow", "snow", "HorseSnow", horsecall, close_calls},
};

constexpr std::array<LevelRow, kLevelCount> make_table() {
  std::array<LevelRow, kLevelCount> t{};
  // Bike play order: 0..4, then 25..39.
  int order = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    // Indices 5 to 24 are Horse Mode and count from 5, so 24 gives (24 - 5) % 4 = 3, the snow row.
    // Bike rows use order, which skips that block: index 25 has order 5, and 5 % 4 = 1 picks the
    // 180-second city race.
    if (i >= 5 && i <= 24) {
      t[static_cast<size_t>(i)] = kHorseCycle[(i - 5) % 4];
    } else {
      t[static_cast<size_t>(i)] = kBikeCycle[order % 4];
      ++order;
    }
  }
  return t;
}

constexpr std::array<LevelRow, kLevelCount> kTable = make_table();

bool among(int index, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

}  // namespace

const LevelRow* row(int index) {
  if (index < 0 || index >= kLevelCount) return nullptr;
  return &kTable[static_cast<size_t>(index)];
}

bool coin_box_at_start(int index) { return among(index, {0, 4, 5, 9, 13, 17, 21, 28, 32, 36}); }

bool coin_box_with_controls(int index) {
  return among(index, {1, 2, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 25, 26, 29, 30, 33, 34, 37, 38});
}

bool coin_target_text(int index) { return among(index, {2, 7, 11, 15, 19, 23, 26, 30, 34, 38}); }

bool close_call_box(int index) { return among(index, {3, 8, 12, 16, 20, 24, 27, 31, 35, 39}); }

bool close_call_bike_image(int index) { return among(index, {3, 27, 31, 35, 39}); }

bool close_call_horse_image(int index) { return among(index, {8, 12, 16}); }

// Joins the third and fourth rows of both cycles; the race rows need no pickups.
bool needs_pickups(int index) { return coin_target_text(index) || close_call_box(index); }

bool leads_to_garage(int new_index) { return coin_target_text(new_index); }

}  // namespace levels
