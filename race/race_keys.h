// The saved keys the race reads and writes, in one place.
#pragma once

namespace race_keys {

inline constexpr const char* Mode = "Mode";
inline constexpr const char* Tutorial = "Tutorial";    // bike tutorial started once
inline constexpr const char* Tutorial2 = "Tutorial2";  // horse tutorial started once
inline constexpr const char* Quest = "Quest";          // Bike Mode level index
inline constexpr const char* Quest1 = "Quest1";        // Horse Mode level index
inline constexpr const char* TotalScore = "TotalScore";
inline constexpr const char* Bike = "Bike";    // Bike Mode unlocked buttons
inline constexpr const char* horse = "horse";  // Horse Mode unlocked buttons

}  // namespace race_keys
