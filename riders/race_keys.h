// The saved keys that the pickups, skins, tutorials and ghost read and write, each spelled
// once here so they move in one step to the game's key catalogue when it lands.
#pragma once

namespace race_keys {

inline constexpr const char* TotalScore = "TotalScore";
inline constexpr const char* Tutorial = "Tutorial";    // Bike Mode tutorial started
inline constexpr const char* Tutorial2 = "Tutorial2";  // Horse Mode tutorial started
inline constexpr const char* Quest = "Quest";          // saved Bike Mode level index
inline constexpr const char* Quest1 = "Quest1";        // saved Horse Mode level index

// Owned skins: 1 once bought. Index 0 is skin 1.
inline constexpr const char* BikeSkin[5] = {"BikeOneMaterial", "BikeTwoMaterial", "BikeThreeMaterial",
                                            "BikeFourMaterial", "BikeFiveMaterial"};
inline constexpr const char* HorseSkin[3] = {"HorseOneMaterial", "HorseTwoMaterial", "HorseThreeMaterial"};

}  // namespace race_keys
