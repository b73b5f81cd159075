// The record of what the platform did (scenes entered, sounds, links, log lines, quit), which
// the driver prints with `events`, and the log that feeds it.
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace pf {

class EventLog {
 public:
  void record(std::string line) { lines_.push_back(std::move(line)); }
  // Returns and forgets everything recorded so far.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A plain log line: written to standard error and recorded as `log TEXT`.
void log(std::string_view text);

}  // namespace pf
