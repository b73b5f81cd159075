// What the driver's command files share: reading numbers from words, and the function each
// area file adds its entries with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/driver/driver.h"

namespace pf::driver {

// A whole number, optionally with a leading +.
bool parse_int(std::string_view s, long long& out);
// A finite number, as a float.
bool parse_float(std::string_view s, float& out);
// The same as a double (what a typed value is read as).
bool parse_double(std::string_view s, double& out);

// Seconds written in decimal (12, 0.6, 2.5e3), held exactly as written: 0.6 is six tenths,
// not the float nearest to it.
struct Seconds {
  int64_t whole = 0;
  std::string fraction;  // the digits after the point

  // Frames of 1/60 s that cover it: round-up(S x 60), exactly.
  int64_t frames() const;
  double value() const;
};
enum class SecondsParse { ok, malformed, too_long };
// Non-negative decimal seconds up to `most`.
SecondsParse parse_seconds(std::string_view text, int64_t most, Seconds& out);

// The platform's own entries, one function per area (commands_AREA.cpp).
void add_time_commands(DriverCommands& table);
void add_scene_commands(DriverCommands& table);
void add_input_commands(DriverCommands& table);
void add_prefs_commands(DriverCommands& table);
void add_app_commands(DriverCommands& table);
void add_back_commands(DriverCommands& table);

}  // namespace pf::driver
