// The command line `brindle` and `brindle-window` share: the usage, the options both commands
// take, `brindle sim`, and `brindle play` through whichever window the executable has.
#pragma once

#include <string>

#include "platform/driver/launch.h"

namespace app {

// How an executable carries out `brindle play`; both null in one that has no window.
struct Window {
  int (*run)(const pf::LaunchOptions& opts) = nullptr;
  std::string (*help)() = nullptr;
};

// Runs the command `argv` names and returns the exit status.
int run_command_line(int argc, char** argv, const Window& window);

}  // namespace app
