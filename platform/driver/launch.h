// What both `brindle sim` and `brindle play` do to start the game: options they share, the
// data folder, and the engine opened on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {

class Engine;

struct LaunchOptions {
  std::string data_dir;  // empty: the default folder
  uint64_t seed = 1;
  std::string script;  // a driver script to run
  bool help = false;
  std::vector<std::string> rest;  // options the command itself understands
};

// Parses --data-dir DIR, --seed N, --script FILE and --help; leaves the rest in `rest`.
// Returns an error text for a malformed option.
std::optional<std::string> parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out);

// $XDG_DATA_HOME/brindlecourse, else ~/.local/share/brindlecourse.
std::string default_data_dir();

// Makes sure the folder exists and can be written; an error text naming it otherwise.
std::optional<std::string> prepare_data_dir(const std::string& dir);

// An engine on the launch's data folder, with the first scene loaded; `prepare` (the driver's
// carried steering) sees it before it starts. On a data-folder failure returns null and sets
// `error` (the caller prints it and exits with status 2).
std::unique_ptr<Engine> launch_engine(const LaunchOptions& opts, bool simulated_clock, std::string& error,
                                      const std::function<void(Engine&)>& prepare = {});

// The driver's `relaunch`: ends `engine` (its store written out) and starts the game again on
// the same data folder, a new engine, so every class-wide value is back to its start. Null,
// with `error` set, when the folder cannot be used any more.
std::unique_ptr<Engine> relaunch_engine(std::unique_ptr<Engine> engine, const LaunchOptions& opts,
                                        bool simulated_clock, std::string& error,
                                        const std::function<void(Engine&)>& prepare = {});

}  // namespace pf
