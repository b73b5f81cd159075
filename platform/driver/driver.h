// The headless driver's command language, shared by `brindle sim` and `brindle play --script`.
// One command a line; `#` starts a comment. Queries print one line each to `out`; a command
// that cannot be carried out prints `error: <why>` and the run goes on.
//
// Every command is one entry of the table (DriverCommands): its forms (the argument grammar,
// one help line each) and its handler. The dispatcher and `--help` read the table alone.
// The platform's own entries live in commands_*.cpp, one file per area, each with an
// add_AREA_commands function that DriverCommands::instance() calls (the platform library links
// only what is referenced). A game subsystem adds its commands with PF_DRIVER_COMMAND in its own
// file.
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

struct DriverCommand {
  struct Form {
    // The command word, then its arguments: "clock set YYYY-MM-DDTHH:MM:SS". A word in
    // [brackets] may be left out; "a|b" is one word, one of those.
    std::string grammar;
    std::string help;  // one line for `--help`
  };
  std::vector<Form> forms;
  // Gets the words after the command, in a number some form allows. Returns an error text,
  // or nothing on success.
  std::function<std::optional<std::string>(Driver&, const std::vector<std::string>& args)> run;

  // Whether some form takes that many arguments.
  bool accepts(size_t args) const;
  // Every form, joined by " | ": what a wrong number of arguments prints after "usage: ".
  std::string usage() const;
};

class DriverCommands {
 public:
  // The table, with the platform's own commands in it.
  static DriverCommands& instance();
  // A second entry of one name is a programming error (throws).
  bool add(std::string name, DriverCommand cmd);
  const DriverCommand* find(std::string_view name) const;
  const std::map<std::string, DriverCommand, std::less<>>& all() const { return commands_; }
  // Names in the order they were added, which `--help` keeps.
  const std::vector<std::string>& order() const { return order_; }

 private:
  std::map<std::string, DriverCommand, std::less<>> commands_;
  std::vector<std::string> order_;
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
  // Steering a later launch keeps, as a new process started with it would (`analytics fail`
  // then `relaunch`): applied to this engine now and, by prepare(), to every engine a
  // relaunch makes, before it starts. A second steer of the same name replaces the first.
  void carry(std::string name, std::function<void(Engine&)> steer);
  void prepare(Engine& e) const;
  bool can_relaunch() const { return static_cast<bool>(relaunch_); }
  void relaunch() { relaunch_(); }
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
  std::vector<std::pair<std::string, std::function<void(Engine&)>>> carried_;
  bool had_error_ = false;
};

// The driver's usage text: every form of every command in the table.
std::string driver_help();

}  // namespace pf

#define PF_DRIVER_COMMAND(NAME, ...) \
  [[maybe_unused]] static const bool PF_CONCAT(pf_cmd_, __LINE__) = ::pf::DriverCommands::instance().add(NAME, __VA_ARGS__)
