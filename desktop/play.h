// `brindle play`: the game in a window.
#pragma once

#include <string>

#include "platform/driver/launch.h"

namespace desk {

// Runs the game until the window closes, the game quits, --frames runs out or the --script
// ends. Returns the exit status: 0, 1 when a script command failed, 2 when the game could not
// start (no display, no font, data folder, bad option).
int run_play(const pf::LaunchOptions& opts);

// The usage text of `brindle play --help`.
std::string play_help();

}  // namespace desk
