// The race's saved keys by name, for code that still passes a key as text. The spelling lives
// in frame/saved_keys.h; new code uses those constants directly.
#pragma once

#include "frame/saved_keys.h"

namespace race_keys {

// Each name is a string literal's view, so its data is terminated.
inline constexpr const char* Tutorial = keys::Tutorial.name.data();
inline constexpr const char* Tutorial2 = keys::Tutorial2.name.data();
inline constexpr const char* Quest = keys::Quest.name.data();
inline constexpr const char* Quest1 = keys::Quest1.name.data();
inline constexpr const char* TotalScore = keys::TotalScore.name.data();

}  // namespace race_keys
