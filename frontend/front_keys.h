// The saved keys the front-end screens read and write, spelled in one place.
#pragma once

#include <string_view>

namespace front_keys {

inline constexpr std::string_view mode = "mode";  // mode last picked on the menu
inline constexpr std::string_view Mode = "Mode";  // mode of the level select last opened
inline constexpr std::string_view Quest = "Quest";
inline constexpr std::string_view Quest1 = "Quest1";
inline constexpr std::string_view Bike = "Bike";    // highest unlocked Bike-Mode button
inline constexpr std::string_view horse = "horse";  // the same for Horse Mode
inline constexpr std::string_view FreeModeLock = "FreeModeLock";
inline constexpr std::string_view TotalScore = "TotalScore";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view car1 = "car1";
inline constexpr std::string_view car2 = "car2";
inline constexpr std::string_view Horse1 = "Horse1";
inline constexpr std::string_view Horse2 = "Horse2";
inline constexpr std::string_view BikeOneMaterial = "BikeOneMaterial";
inline constexpr std::string_view BikeTwoMaterial = "BikeTwoMaterial";
inline constexpr std::string_view BikeThreeMaterial = "BikeThreeMaterial";
inline constexpr std::string_view BikeFourMaterial = "BikeFourMaterial";
inline constexpr std::string_view BikeFiveMaterial = "BikeFiveMaterial";
inline constexpr std::string_view HorseOneMaterial = "HorseOneMaterial";
inline constexpr std::string_view HorseTwoMaterial = "HorseTwoMaterial";
inline constexpr std::string_view HorseThreeMaterial = "HorseThreeMaterial";

}  // namespace front_keys
