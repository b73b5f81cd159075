// An engine with a driver that runs one line at a time and hands back what it printed.
#pragma once

#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace testkit {

struct DriverLine {
  pf::Engine eng;
  std::ostringstream out;
  pf::Driver driver{eng, out};
  // The driver's output for one line, without its newline.
  std::string run(const std::string& line) {
    out.str("");
    driver.run_line(line);
    std::string s = out.str();
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
};

}  // namespace testkit
