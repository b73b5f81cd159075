// The record of what the platform did (scenes entered, sounds, links, log lines, quit), which
// the driver prints with `events`. A bounded ring: the window runs for hours and nobody reads
// the record there, so only the latest lines are kept, and a reader learns how many went.
// Every line is one line: what a text from outside holds (a link, a name) is escaped.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

// Backslashes and control characters as escapes (\\, \n, \t, \r, else \xNN), so that a text
// from outside cannot start a line of its own.
std::string escape_line(std::string_view text);
void append_escaped(std::string& out, char c);

class EventLog {
 public:
  static constexpr size_t kDefaultCapacity = 4096;
  explicit EventLog(size_t capacity = kDefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  void record(std::string_view line) {
    if (lines_.size() == capacity_) {
      lines_.pop_front();
      ++dropped_;
    }
    lines_.push_back(escape_line(line));
  }
  // Returns and forgets everything recorded so far; when older lines were dropped, the first
  // line says how many.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.reserve(lines_.size() + 1);
    if (dropped_ > 0) out.push_back("dropped " + std::to_string(dropped_) + " older events");
    for (auto& l : lines_) out.push_back(std::move(l));
    lines_.clear();
    dropped_ = 0;
    return out;
  }
  // A copy of what is kept, oldest first (for tests).
  std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }
  size_t size() const { return lines_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  size_t capacity_;
  size_t dropped_ = 0;
  std::deque<std::string> lines_;
};

}  // namespace pf
