#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/store/settings_store.h"

namespace app {
namespace {

const char* kUsage =
    "usage: brindle COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  play    open the game in a window (needs a display)\n"
    "  sim     run the game headless, driven by commands read from a script or standard input\n"
    "\n"
    "Options both commands take:\n"
    "  --data-dir DIR   folder of the saved settings (default $XDG_DATA_HOME/brindlecourse,\n"
    "                   else ~/.local/share/brindlecourse)\n"
    "  --seed N         seed of the game's random numbers (default 1)\n"
    "  --script FILE    driver commands to run (see `brindle sim --help`)\n"
    "  --help           say what a command and its options do\n";

const char* kSimUsage =
    "usage: brindle sim [--data-dir DIR] [--seed N] [--script FILE]\n"
    "\n"
    "Starts the game at its first scene with no window, then reads commands, one a line,\n"
    "from FILE or standard input. Queries print one line each on standard output; log lines go\n"
    "to standard error. A command that cannot be carried out prints `error: <why>` and the run\n"
    "goes on; the exit status is 1 if any error was printed, else 0, and 2 when the data folder\n"
    "cannot be used. Runs at a fixed 60 frames per second; the wall clock starts at\n"
    "2026-01-01T09:00:00 and advances with the frames.\n"
    "\n";

int run_sim(const pf::LaunchOptions& opts) {
  if (!opts.rest.empty()) {
    std::fprintf(stderr, "brindle sim: unknown option %s (see brindle sim --help)\n", opts.rest[0].c_str());
    return 2;
  }
  std::ifstream file;
  if (!opts.script.empty()) {
    file.open(opts.script);
    if (!file) {
      std::fprintf(stderr, "brindle sim: cannot read the script %s\n", opts.script.c_str());
      return 2;
    }
  }
  std::string error;
  auto engine = pf::launch_engine(opts, /*simulated_clock=*/true, error);
  if (!engine) {
    std::fprintf(stderr, "brindle: %s\n", error.c_str());
    return 2;
  }
  pf::Driver driver(*engine, std::cout);
  driver.set_relaunch([&] {
    engine = pf::relaunch_engine(std::move(engine), opts, /*simulated_clock=*/true, error,
                                  [&](pf::Engine& e) { driver.prepare(e); });
    if (!engine) {
      std::fprintf(stderr, "brindle: %s\n", error.c_str());
      std::exit(2);
    }
    driver.set_engine(*engine);
  });
  try {
    driver.run_stream(opts.script.empty() ? std::cin : static_cast<std::istream&>(file));
    engine->shutdown();
  } catch (const pf::StoreError& e) {
    // The disk refused a saved setting: the game cannot keep its promise to remember it.
    std::fprintf(stderr, "brindle: cannot write the saved settings: %s\n", e.what());
    return 2;
  }
  return driver.had_error() ? 1 : 0;
}

}  // namespace

int run_command_line(int argc, char** argv, const Window& window) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // A bare `brindle` is a mistake (standard error, status 2); `brindle help` is a request
    // (standard output, status 0).
    std::fputs(kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  std::string command = args[0];
  pf::LaunchOptions opts;
  if (auto err = pf::parse_launch_options({args.begin() + 1, args.end()}, opts)) {
    std::fprintf(stderr, "brindle %s: %s\n", command.c_str(), err->c_str());
    return 2;
  }
  if (command == "sim") {
    if (opts.help) {
      std::fputs(kSimUsage, stdout);
      std::fputs(pf::driver_help().c_str(), stdout);
      return 0;
    }
    return run_sim(opts);
  }
  if (command == "play") {
    // Comes before the help check because window.help is null too when there is no window.
    if (!window.run) {
      std::fprintf(stderr, "brindle play: this build has no window (SDL2 was not found); use brindle sim\n");
      return 2;
    }
    if (opts.help) {
      std::fputs(window.help().c_str(), stdout);
      return 0;
    }
    return window.run(opts);
  }
  std::fprintf(stderr, "brindle: unknown command %s\n%s", command.c_str(), kUsage);
  return 2;
}

}  // namespace app
