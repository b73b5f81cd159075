// Pickup and hazard templates that the level builder places along a track, each a named
// template ("resource") built here: a spinning coin, a close-call gate, a stamina pickup, a
// booster pickup and a rock that breaks into the "RockBurst" effect. Tags and behaviours are
// what the track expects ("Stamina", "Rock"; `CoinCollect`, `ClosecallBike`, `booster_active`).
#pragma once

#include "platform/core/engine.h"

namespace pickups {

inline constexpr const char* Coin = "Coin";
inline constexpr const char* CloseCallGate = "CloseCallGate";
inline constexpr const char* Stamina = "StaminaPickup";
inline constexpr const char* Booster = "BoosterPickup";
inline constexpr const char* Rock = "Rock";
inline constexpr const char* RockBurst = "RockBurst";

// A booster needs its button and pickup sound, which live in the race scene's HUD; the level
// builder places the template and then hands them over here.
void wire_booster(pf::GameObject& booster, pf::GameObject* booster_button, pf::GameObject* sound);

}  // namespace pickups
