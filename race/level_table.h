// The forty levels: one row per level index with every fact of a level that the rules, the
// race display, the opponents' start, the scene builder and the level page read. The scene's
// layout of a level (scenes/race/levels.*) is keyed by the same index and repeats none of it.
#pragma once

#include <span>
#include <string_view>

namespace levels {

enum class Mode { bike, horse };
enum class Kind { race, coins, close_calls };
// The environments, in the order of the scenery's slots (`OnoffObjects.SetEnv`).
enum class Env { city, jungle, desert, snow };
inline constexpr int kEnvCount = 4;
// Which close-call switch is cleared before the hurdle set is chosen.
enum class Cleared { none, bikecall, horsecall };

// An opponent script the start sequence switches on: on opponent `rider` (child `rider` of
// the level's opponent group), the script of that class. A rider or script that is not there
// is skipped.
enum class Script { patrolling, BikeAi };
struct OpponentStart {
  int rider;
  Script script;
};

// The race display's boxes (shown with the controls unless said otherwise).
enum class CoinBox {
  no_coins,
  coins_at_start,      // from the counted start's end, and again on resuming from the pause
  coins_with_controls,
  coins_with_target,   // with its target text `CoinNumText`
};
enum class CallBox { no_calls, calls, calls_bike_image, calls_horse_image };

struct LevelRow {
  Mode mode;
  float time_limit;  // seconds
  Env environment;   // OnoffObjects.SettingEnv, by its name (env_name)
  std::string_view scenery_tag;  // QuestManager.name
  std::string_view hurdle_set;   // OnoffObjects.SettingHurdle
  Cleared cleared;
  Kind kind;
  int opponents;  // riders in the level's opponent group
  std::span<const OpponentStart> opponent_start;  // in order
  CoinBox coin_box;
  CallBox call_box;
};

inline constexpr int kLevelCount = 40;

// The row of an index, or null outside 0 to 39.
const LevelRow* row(int index);

// An environment's name, as `OnoffObjects.SettingEnv` takes it ("City", "Jungle", ...); and
// the environment of a name, false for any other name (the names are case-sensitive).
std::string_view env_name(Env env);
bool env_named(std::string_view name, Env& out);

// The display's boxes and the finish rule by index; false outside the table.
bool coin_box_at_start(int index);
bool coin_box_with_controls(int index);  // the coin box with the controls; and its target text
bool coin_target_text(int index);
bool close_call_box(int index);
bool close_call_bike_image(int index);
bool close_call_horse_image(int index);
// Levels won only with more than two coins or close calls.
bool needs_pickups(int index);
// A won level that leads to the garage rather than the level select (by the new index).
bool leads_to_garage(int new_index);

// Each mode's levels in play order, as its twenty level cards show them: Bike Mode 0 to 4
// then 25 to 39, Horse Mode 5 to 24.
inline constexpr int kCardsPerMode = 20;
std::span<const int> play_order(Mode mode);
// The number on an index's card, 1 to 20 in its mode's play order; 0 outside the table.
int card_number(int index);

}  // namespace levels
