// The headless driver's command language, shared by `brindle sim` and `brindle play --script`.
// One command a line; `#` starts a comment. Queries print one line each to `out`; a command
// that cannot be carried out prints `error: <why>` and the run goes on.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace pf {

class Engine;
class Driver;

// Later subsystems add commands of their own (ads, analytics, ...).
struct DriverCommand {
  std::string usage;  // for `--help`: "ads fail|load|close"
  std::string help;
  // Returns an error text, or nothing on success.
  std::function<std::optional<std::string>(Driver&, const std::vector<std::string>& args)> run;
};

class DriverCommands {
 public:
  static DriverCommands& instance();
  bool add(std::string name, DriverCommand cmd);
  const DriverCommand* find(std::string_view name) const;
  const std::map<std::string, DriverCommand, std::less<>>& all() const { return commands_; }

 private:
  std::map<std::string, DriverCommand, std::less<>> commands_;
};

class Driver {
 public:
  // `step` runs one frame (the window also draws it); by default engine.frame(1/60).
  Driver(Engine& engine, std::ostream& out, std::function<void()> step = {});

  // Runs one line. Returns false when it printed an error.
  bool run_line(std::string_view line);
  // Runs every line of a stream.
  void run_stream(std::istream& in);
  bool had_error() const { return had_error_; }

  Engine& engine() const { return *engine_; }
  // After a relaunch the driver talks to the new engine.
  void set_engine(Engine& e) { engine_ = &e; }
  void set_relaunch(std::function<void()> fn) { relaunch_ = std::move(fn); }
  std::ostream& out() const { return out_; }
  // Runs n frames (none once the game has quit).
  void run_frames(long n);

  // Path access, as `get` and `set` use it; errors come back as text.
  struct Place {
    std::function<Value()> get;
    std::function<std::optional<std::string>(const Value&)> set;  // null: read only
  };
  std::optional<std::string> resolve(std::string_view path, Place& place) const;
  // The object an OBJ argument names: tag:TAG, name:NAME or a path.
  std::optional<std::string> resolve_object(std::string_view spec, GameObject*& obj) const;

  // Parses a driver value: 12, -3.5, true, "text", (1, 2, 3), null.
  static std::optional<Value> parse_value(std::string_view text);
  // Splits a line into words; a "quoted text" or (x, y, z) stays one word.
  static std::vector<std::string> split(std::string_view line);

 private:
  std::optional<std::string> dispatch(const std::vector<std::string>& words);

  Engine* engine_;
  std::ostream& out_;
  std::function<void()> step_;
  std::function<void()> relaunch_;
  bool had_error_ = false;
};

// The driver's usage text, built-in commands and registered ones.
std::string driver_help();

}  // namespace pf

#define PF_DRIVER_COMMAND(NAME, ...) \
  [[maybe_unused]] static const bool PF_CONCAT(pf_cmd_, __LINE__) = ::pf::DriverCommands::instance().add(NAME, __VA_ARGS__)
