// The rider skins as named materials: six bike-rider suits (the default look and skins 1 to 5)
// and four horse coats (default and skins 1 to 3), each with a see-through twin for the ghost.
// The one skin table: the garage (its swatches show each skin's pattern, its riders wear it)
// and the race dress from it, so a skin looks the same wherever it is worn. A scene asks for
// them by name; their patterns go into its engine's picture library. The race scene gives the
// models the default (index 0) and lists 1 to 5 (1 to 3) in the skin fields, in the garage's
// order.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/render.h"

namespace skin_materials {

inline constexpr int kBikeSkins = 6;
inline constexpr int kHorseSkins = 4;

// "RiderSuit0" .. "RiderSuit5", "HorseCoat0" .. "HorseCoat3"; the ghost's end in "Ghost".
std::string bike(int skin, bool ghost = false);
std::string horse(int skin, bool ghost = false);
std::shared_ptr<pf::Material> find(pf::Engine& engine, const std::string& name);

}  // namespace skin_materials
