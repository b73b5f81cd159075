// The riders' calls into the race level's own classes, by their registered names: the level
// manager found by type when a rider starts, an operation of it by name, and the race
// tutorial's class-wide hoof-sound switch. Going through the class registry keeps the riders
// free of the race folder's headers; a class that is not registered reads as absent.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace riders {

inline constexpr std::string_view kLevelManagerClass = "QuestManager";
inline constexpr std::string_view kTutorialClass = "Tutorials";
inline constexpr std::string_view kHoofSoundFlag = "horsesoundtuto";

// The first active behaviour of a registered class in the loaded scenes, or null.
pf::Behaviour* find_behaviour(const pf::Engine& engine, std::string_view class_name);
// Calls a registered operation without argument; false (with a log line) when it cannot.
bool call_operation(pf::Behaviour* target, std::string_view op);
// A class-wide boolean of a registered class; `fallback` when the class or field is missing.
bool class_flag(std::string_view class_name, std::string_view field, bool fallback = false);
// Writes it; false when the class or field is missing.
bool set_class_flag(std::string_view class_name, std::string_view field, bool value);

}  // namespace riders
