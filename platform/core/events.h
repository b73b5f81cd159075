// The record of what the platform did (scenes entered, sounds, links, log lines, quit), which
// the driver prints with `events`, and the log that feeds it.
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace pf {

// Backslashes and control characters as escapes (\\, \n, \t, \r, else \xNN), so that a text
// from outside (a link, a name) cannot start a line of its own.
std::string escape_line(std::string_view text);
void append_escaped(std::string& out, char c);

class EventLog {
 public:
  // One line each: whatever the text holds is escaped.
  void record(std::string_view line) { lines_.push_back(escape_line(line)); }
  // Returns and forgets everything recorded so far.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A plain log line: written to standard error and recorded as `log TEXT`.
void log(std::string_view text);

}  // namespace pf
