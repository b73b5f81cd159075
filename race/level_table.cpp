#include "race/level_table.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace levels {

namespace {

using enum Mode;
using enum Kind;
using enum Env;
using enum Cleared;
using enum CoinBox;
using enum CallBox;

// Which opponents the start sequence sets going, and how: `patrolling` follows the
// waypoints, `BikeAi` races along them.
constexpr OpponentStart kLead[] = {{0, Script::patrolling}, {0, Script::BikeAi}};
constexpr OpponentStart kLeadAndPatrol[] = {{0, Script::patrolling}, {1, Script::patrolling}, {0, Script::BikeAi}};
constexpr OpponentStart kThreePatrol[] = {{0, Script::patrolling}, {1, Script::patrolling}, {2, Script::patrolling}};
constexpr OpponentStart kTwoRide[] = {{0, Script::BikeAi}, {1, Script::BikeAi}, {0, Script::patrolling}};

// Bike Mode plays 0 to 4, then 25 to 39, cycling a short city race ("city"), a long city race
// ("City"), a desert coins level and a city close-call level; Horse Mode plays 5 to 24 with a
// snow close-call level instead. Levels 1 to 4 and 6 to 9 have two or three opponents, the
// others one.
//
// A row: mode, time limit, environment, scenery tag, hurdle set, the close-call switch cleared,
// kind, opponents and their start, the coin box, the close-call box.
// clang-format off
constexpr std::array<LevelRow, kLevelCount> kTable = {{
    /*  0 */ {bike, 90, city, "city", "BikeCity", none, race, 1, kLead, coins_at_start, no_calls},
    /*  1 */ {bike, 180, city, "City", "BikeCity", none, race, 2, kLeadAndPatrol, coins_with_controls, no_calls},
    /*  2 */ {bike, 180, desert, "sand", "BikeDesert", none, coins, 2, kLeadAndPatrol, coins_with_target, no_calls},
    /*  3 */ {bike, 90, city, "City", "BikeCity", bikecall, close_calls, 3, kThreePatrol, no_coins, calls_bike_image},
    /*  4 */ {bike, 90, city, "city", "BikeCity", none, race, 2, kLeadAndPatrol, coins_at_start, no_calls},
    /*  5 */ {horse, 120, city, "city", "HorseCity", none, race, 1, kLead, coins_at_start, no_calls},
    /*  6 */ {horse, 210, city, "City", "HorseCity", none, race, 2, kTwoRide, coins_with_controls, no_calls},
    /*  7 */ {horse, 210, desert, "sand", "HorseDesert", none, coins, 2, kTwoRide, coins_with_target, no_calls},
    /*  8 */ {horse, 210, snow, "snow", "HorseSnow", horsecall, close_calls, 2, kTwoRide, no_coins, calls_horse_image},
    /*  9 */ {horse, 120, city, "city", "HorseCity", none, race, 2, kTwoRide, coins_at_start, no_calls},
    /* 10 */ {horse, 210, city, "City", "HorseCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 11 */ {horse, 210, desert, "sand", "HorseDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 12 */ {horse, 210, snow, "snow", "HorseSnow", horsecall, close_calls, 1, kLead, no_coins, calls_horse_image},
    /* 13 */ {horse, 120, city, "city", "HorseCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 14 */ {horse, 210, city, "City", "HorseCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 15 */ {horse, 210, desert, "sand", "HorseDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 16 */ {horse, 210, snow, "snow", "HorseSnow", horsecall, close_calls, 1, kLead, no_coins, calls_horse_image},
    /* 17 */ {horse, 120, city, "city", "HorseCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 18 */ {horse, 210, city, "City", "HorseCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 19 */ {horse, 210, desert, "sand", "HorseDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 20 */ {horse, 210, snow, "snow", "HorseSnow", horsecall, close_calls, 1, kLead, no_coins, calls},
    /* 21 */ {horse, 120, city, "city", "HorseCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 22 */ {horse, 210, city, "City", "HorseCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 23 */ {horse, 210, desert, "sand", "HorseDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 24 */ {horse, 210, snow, "snow", "HorseSnow", horsecall, close_calls, 1, kLead, no_coins, calls},
    /* 25 */ {bike, 180, city, "City", "BikeCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 26 */ {bike, 180, desert, "sand", "BikeDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 27 */ {bike, 90, city, "City", "BikeCity", bikecall, close_calls, 1, kLead, no_coins, calls_bike_image},
    /* 28 */ {bike, 90, city, "city", "BikeCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 29 */ {bike, 180, city, "City", "BikeCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 30 */ {bike, 180, desert, "sand", "BikeDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 31 */ {bike, 90, city, "City", "BikeCity", bikecall, close_calls, 1, kLead, no_coins, calls_bike_image},
    /* 32 */ {bike, 90, city, "city", "BikeCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 33 */ {bike, 180, city, "City", "BikeCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 34 */ {bike, 180, desert, "sand", "BikeDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 35 */ {bike, 90, city, "City", "BikeCity", bikecall, close_calls, 1, kLead, no_coins, calls_bike_image},
    /* 36 */ {bike, 90, city, "city", "BikeCity", none, race, 1, kLead, coins_at_start, no_calls},
    /* 37 */ {bike, 180, city, "City", "BikeCity", none, race, 1, kLead, coins_with_controls, no_calls},
    /* 38 */ {bike, 180, desert, "sand", "BikeDesert", none, coins, 1, kLead, coins_with_target, no_calls},
    /* 39 */ {bike, 90, city, "City", "BikeCity", bikecall, close_calls, 1, kLead, no_coins, calls_bike_image},
}};
// clang-format on

constexpr std::array<int, kCardsPerMode> kBikeOrder = {0, 1, 2, 3, 4, 25, 26, 27, 28, 29,
                                                       30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
constexpr std::array<int, kCardsPerMode> kHorseOrder = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                        15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

constexpr std::string_view kEnvNames[kEnvCount] = {"City", "Jungle", "Desert", "Snow"};

// What a row says of an index; false outside the table.
template <class Pred>
bool holds(int index, Pred pred) {
  const LevelRow* r = row(index);
  return r && pred(*r);
}

}  // namespace

const LevelRow* row(int index) {
  if (index < 0 || index >= kLevelCount) return nullptr;
  return &kTable[static_cast<size_t>(index)];
}

std::string_view env_name(Env env) { return kEnvNames[static_cast<size_t>(env)]; }

bool env_named(std::string_view name, Env& out) {
  const auto* hit = std::find(std::begin(kEnvNames), std::end(kEnvNames), name);
  if (hit == std::end(kEnvNames)) return false;
  out = static_cast<Env>(hit - std::begin(kEnvNames));
  return true;
}

bool coin_box_at_start(int index) {
  return holds(index, [](const LevelRow& r) { return r.coin_box == coins_at_start; });
}

bool coin_box_with_controls(int index) {
  return holds(index, [](const LevelRow& r) { return r.coin_box == coins_with_controls || r.coin_box == coins_with_target; });
}

bool coin_target_text(int index) {
  return holds(index, [](const LevelRow& r) { return r.coin_box == coins_with_target; });
}

bool close_call_box(int index) {
  return holds(index, [](const LevelRow& r) { return r.call_box != no_calls; });
}

bool close_call_bike_image(int index) {
  return holds(index, [](const LevelRow& r) { return r.call_box == calls_bike_image; });
}

bool close_call_horse_image(int index) {
  return holds(index, [](const LevelRow& r) { return r.call_box == calls_horse_image; });
}

bool needs_pickups(int index) {
  return holds(index, [](const LevelRow& r) { return r.kind != race; });
}

// The garage comes before each coins level.
bool leads_to_garage(int new_index) {
  return holds(new_index, [](const LevelRow& r) { return r.kind == coins; });
}

std::span<const int> play_order(Mode mode) { return mode == Mode::horse ? kHorseOrder : kBikeOrder; }

int card_number(int index) {
  const LevelRow* r = row(index);
  if (!r) return 0;
  std::span<const int> order = play_order(r->mode);
  return static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin()) + 1;
}

}  // namespace levels
