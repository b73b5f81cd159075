// The saved keys of the owned skins, each spelled once here: 1 once bought. Entry 0 is skin 1.
#pragma once

namespace skin_keys {

inline constexpr const char* Bike[5] = {"BikeOneMaterial", "BikeTwoMaterial", "BikeThreeMaterial", "BikeFourMaterial",
                                        "BikeFiveMaterial"};
inline constexpr const char* Horse[3] = {"HorseOneMaterial", "HorseTwoMaterial", "HorseThreeMaterial"};

}  // namespace skin_keys
