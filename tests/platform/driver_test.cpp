// The driver's time commands and event lines: waits run exactly the frames their seconds
// cover, values past the limits are errors, and a text cannot forge a line.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"

namespace {

// A driver whose frames are only counted.
struct CountingDriver {
  pf::Engine eng;
  std::ostringstream out;
  long frames = 0;
  pf::Driver driver{eng, out, [this] { ++frames; }};

  // The frames one line ran, and what it printed.
  long run(const std::string& line) {
    frames = 0;
    out.str("");
    driver.run_line(line);
    return frames;
  }
};

TEST(DriverWait, EveryWholeFrameValueFromAFiftiethToAMinuteRunsExactlyItsFrames) {
  CountingDriver d;
  // 0.05 s is 3 frames; every step of 0.05 s up to 60 s, written as a script would.
  for (int k = 1; k <= 1200; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", k / 20, (k % 20) * 5);
    ASSERT_EQ(d.run("wait " + std::string(text)), 3L * k) << "wait " << text;
    ASSERT_EQ(d.out.str(), "");
  }
}

TEST(DriverWait, PartFramesRoundUpAndEveryDecimalFormIsExact) {
  CountingDriver d;
  const std::pair<const char*, long> cases[] = {
      {"0", 0},
      {"0.0", 0},
      {"0.001", 1},
      {"0.6", 36},
      {"0.016666", 1},                          // just under one frame
      {"0.0166666666666666666666666666667", 2},  // just over one frame
      {"1", 60},
      {"+1", 60},
      {".5", 30},
      {"5.", 300},
      {"2.5e1", 1500},
      {"25E-1", 150},
      {"1e-3", 1},
      {"0e999999", 0},
      {"4.90", 294},
      {"86400", 86400L * 60},
  };
  for (auto [text, frames] : cases) EXPECT_EQ(d.run(std::string("wait ") + text), frames) << text;
}

TEST(DriverWait, SecondsPastADayOrNotSecondsAtAllAreAnErrorAndRunNothing) {
  CountingDriver d;
  const std::pair<const char*, const char*> cases[] = {
      {"1e30", "error: wait is at most 86400 seconds, not 1e30\n"},
      {"86400.000001", "error: wait is at most 86400 seconds, not 86400.000001\n"},
      {"99999999999999999999999", "error: wait is at most 86400 seconds, not 99999999999999999999999\n"},
      {"1e99999", "error: wait is at most 86400 seconds, not 1e99999\n"},
      {"-1", "error: wait needs seconds, not -1\n"},
      {"0x10", "error: wait needs seconds, not 0x10\n"},
      {"nan", "error: wait needs seconds, not nan\n"},
      {"inf", "error: wait needs seconds, not inf\n"},
      {"1e", "error: wait needs seconds, not 1e\n"},
      {"1.2.3", "error: wait needs seconds, not 1.2.3\n"},
      {".", "error: wait needs seconds, not .\n"},
  };
  for (auto [text, error] : cases) {
    EXPECT_EQ(d.run(std::string("wait ") + text), 0) << text;
    EXPECT_EQ(d.out.str(), error);
  }
}

TEST(DriverFrames, UpToADayOfFramesRunsAndMoreIsAnErrorThatRunsNothing) {
  CountingDriver d;
  EXPECT_EQ(d.run("frames 5184000"), 5184000);  // a day at 60 frames a second, as `wait 86400`
  EXPECT_EQ(d.out.str(), "");
  const std::pair<const char*, const char*> cases[] = {
      {"5184001", "error: frames runs at most 5184000 (a day), not 5184001\n"},
      {"+9223372036854775807", "error: frames runs at most 5184000 (a day), not +9223372036854775807\n"},
      {"99999999999999999999999", "error: frames runs at most 5184000 (a day), not 99999999999999999999999\n"},
      {"-1", "error: frames needs a whole number, not -1\n"},
      {"1e3", "error: frames needs a whole number, not 1e3\n"},
      {"+", "error: frames needs a whole number, not +\n"},
  };
  for (auto [text, error] : cases) {
    EXPECT_EQ(d.run(std::string("frames ") + text), 0) << text;
    EXPECT_EQ(d.out.str(), error);
  }
}

TEST(DriverClock, MovesPastFourHundredYearsAreAnErrorAndLeaveTheClock) {
  CountingDriver d;
  d.run("clock set 2026-01-01T09:00:00");
  for (const char* text : {"+1e30", "+1e17", "+12622780801", "+9223372036854775807", "+-5", "+"}) {
    d.run(std::string("clock ") + text);
    EXPECT_EQ(d.out.str().rfind("error: ", 0), 0u) << text << ": " << d.out.str();
    d.run("clock");
    EXPECT_EQ(d.out.str(), "clock = 2026-01-01T09:00:00\n") << text;
  }
  d.run("clock +12622780800");  // exactly 400 Gregorian years
  d.run("clock");
  EXPECT_EQ(d.out.str(), "clock = 2426-01-01T09:00:00\n");
  d.run("clock +0.5");
  d.run("clock +0.5");
  d.run("clock");
  EXPECT_EQ(d.out.str(), "clock = 2426-01-01T09:00:01\n");
}

TEST(EventLines, ControlCharactersAndBackslashesAreEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"url https://x/\nquit", "url https://x/\\nquit"},
      {"log a\tb\rc", "log a\\tb\\rc"},
      {"log \x01\x1f end", "log \\x01\\x1f end"},
      {"log back\\slash", "log back\\\\slash"},
      {"log caf\xc3\xa9", "log caf\xc3\xa9"},  // text beyond ASCII is kept as it is
  };
  for (auto [raw, line] : cases) {
    pf::EventLog log;
    log.record(raw);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], line);
  }
}

TEST(EventLines, ATextWithANewlineCannotForgeALineOfTheDriversOutput) {
  CountingDriver d;
  pf::GameObject& o = d.eng.create_object("Sign");
  o.set_name("Sign\nquit");
  d.eng.events().record("log " + o.name());
  d.run("events");
  EXPECT_EQ(d.out.str(), "log Sign\\nquit\n");
  EXPECT_EQ(pf::quote_text("a\nb\tc\x02\""), "\"a\\nb\\tc\\x02\\\"\"") << "quoted values escape the same way";
}

}  // namespace
