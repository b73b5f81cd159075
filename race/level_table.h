// The forty levels as the level manager fixes them: time limit, scenery and kind per index.
#pragma once

#include <array>
#include <string_view>

namespace levels {

enum class Mode { bike, horse };
enum class Kind { race, coins, close_calls };
// Which close-call switch is cleared before the hurdle set is chosen.
enum class Cleared { none, bikecall, horsecall };

struct LevelRow {
  Mode mode;
  float time_limit;  // seconds
  std::string_view environment;  // OnoffObjects.SettingEnv
  std::string_view scenery_tag;  // QuestManager.name
  std::string_view hurdle_set;   // OnoffObjects.SettingHurdle
  Cleared cleared;
  Kind kind;
};

inline constexpr int kLevelCount = 40;

// The row of an index, or null outside 0 to 39.
const LevelRow* row(int index);

// Levels whose race display shows the coin box from the start sequence on (race levels).
bool coin_box_at_start(int index);
// Coin box with the controls; and its target text.
bool coin_box_with_controls(int index);
bool coin_target_text(int index);
bool close_call_box(int index);
bool close_call_bike_image(int index);
bool close_call_horse_image(int index);
// Levels won only with more than two coins or close calls.
bool needs_pickups(int index);
// A won level that leads to the garage rather than the level select (by the new index).
bool leads_to_garage(int new_index);

}  // namespace levels
