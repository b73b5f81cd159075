// Application services: links, reachability, the wall clock, seeded random numbers.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

TEST(Application, OnlyAllowListedLinksReachTheOpenerButEveryLinkIsRecorded) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://www.quarnel.com/2018/08/privacy-policy.html", true},
      {"http://example.org", true},
      {"mailto:someone@example.org?subject=Hi", true},
      {"market://details?id=com.quarnel.brindlecourse", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {";rm${IFS}-rf${IFS}~", false},
      {"HTTPS://upper.case", false},
      {"", false},
  };
  for (const Case& c : cases) {
    pf::EventLog events;
    pf::Application app(events);
    std::vector<std::string> opened;
    app.set_url_opener([&](const std::string& u) { opened.push_back(u); });
    app.open_url(c.url);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    EXPECT_EQ(events.lines(), (std::vector<std::string>{std::string("url ") + c.url}));
  }
}

// Unlike a link refused for its scheme, these leave no "url" line: "; rm -rf ~" has spaces and is
// reported as not opened, while the same command written with ${IFS} in the test above is recorded
// as a url.
TEST(Application, ALinkWithSpacesOrControlCharactersIsRefusedWithOneLogLine) {
  const char* cases[] = {"https://x/\nquit", "; rm -rf ~", "https://x/ y", "https://x/\ty", "https://x/\ry",
                         "https://x/\x01", "https://x/\x7f"};
  for (const char* url : cases) {
    pf::EventLog events;
    pf::Application app(events);
    std::vector<std::string> opened;
    app.set_url_opener([&](const std::string& u) { opened.push_back(u); });
    app.open_url(url);
    EXPECT_TRUE(opened.empty()) << url;
    ASSERT_EQ(events.lines().size(), 1u) << url;
    // rfind with position 0 matches at the start alone, so this is a prefix check that leaves the
    // rest of the line free.
    EXPECT_EQ(events.lines()[0].rfind("log link not opened", 0), 0u) << events.lines()[0];
    EXPECT_EQ(events.lines()[0].find('\n'), std::string::npos);
  }
}

TEST(Application, QuitIsRecordedOnce) {
  pf::EventLog events;
  pf::Application app(events);
  app.quit();
  app.quit();
  EXPECT_TRUE(app.quit_requested());
  EXPECT_EQ(events.lines(), (std::vector<std::string>{"quit"}));
}

TEST(Application, ReachabilityStaysWithinItsThreeValues) {
  pf::EventLog events;
  pf::Application app(events);
  // Values outside 0 to 2 are clamped to the nearer end: -4 gives 0 and 9 gives 2. Only the first
  // pair names its type; the list takes its element type from it.
  for (auto [in, out] : {std::pair{0, 0}, {1, 1}, {2, 2}, {-4, 0}, {9, 2}}) {
    app.set_reachability(in);
    EXPECT_EQ(app.reachability(), out);
  }
}

TEST(WallClock, ParsesFormatsAndAdvances) {
  int64_t t = 0;
  ASSERT_TRUE(pf::WallClock::parse("2026-01-01T09:00:00", t));
  EXPECT_EQ(pf::WallClock::format(t), "2026-01-01T09:00:00");
  for (const char* bad : {"2026-02-31T00:00:00", "2026-13-01T00:00:00", "2026-01-01 09:00:00", "tomorrow",
                          "2026-01-01T24:00:00", "2026-01-01T09:00:00Z"}) {
    int64_t x = 0;
    EXPECT_FALSE(pf::WallClock::parse(bad, x)) << bad;
  }
  pf::WallClock clock;
  clock.set_simulated(t);
  // 90 steps of 1/60 s make 1.5 s. Dropping each step's fraction would leave the clock at
  // 09:00:00.
  for (int i = 0; i < 90; ++i) clock.advance(1.0 / 60);
  EXPECT_EQ(pf::WallClock::format(clock.now()), "2026-01-01T09:00:01") << "whole seconds, fractions carried";
  clock.advance(86400);
  EXPECT_EQ(clock.local().tm_mday, 2);
}

// Dates are worked out in 64 bits whatever the C library's time_t, so the browser build's 32-bit
// one reads them alike: past 2038, far back, leap days.
TEST(WallClock, DatesBeyondA32BitClockReadAndWriteTheSame) {
  struct Case {
    const char* text;
    int64_t seconds;
  };
  const Case cases[] = {
      {"1970-01-01T00:00:00", 0},
      {"2038-01-19T03:14:08", 2147483648LL},  // one past the 32-bit limit
      {"2100-02-28T23:59:59", 4107542399LL},
      {"2400-02-29T12:00:00", 13574606400LL},
      {"1901-12-13T20:45:51", -2147483649LL},
      {"0001-01-01T00:00:00", -62135596800LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t t = 0;
    ASSERT_TRUE(pf::WallClock::parse(c.text, t));
    EXPECT_EQ(t, c.seconds);
    EXPECT_EQ(pf::WallClock::format(c.seconds), c.text);
  }
  int64_t x = 0;
  EXPECT_FALSE(pf::WallClock::parse("2100-02-29T00:00:00", x)) << "2100 is no leap year";
  const std::tm tm = pf::WallClock::calendar(2147483648LL);
  EXPECT_EQ(tm.tm_wday, 2) << "a Tuesday";
  EXPECT_EQ(tm.tm_yday, 18);
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  pf::Random a(7), b(7), c(8);
  std::vector<int> xa, xb, xc;
  for (int i = 0; i < 20; ++i) {
    xa.push_back(a.range(0, 1000));
    xb.push_back(b.range(0, 1000));
    xc.push_back(c.range(0, 1000));
  }
  EXPECT_EQ(xa, xb);
  EXPECT_NE(xa, xc);
  for (int i = 0; i < 200; ++i) {
    // The upper bound of an integer range is excluded, so 3 to 5 gives 3 or 4. The float range
    // below may reach either end.
    int v = a.range(3, 5);
    EXPECT_TRUE(v == 3 || v == 4);
    float f = a.range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // An empty range gives its bound back.
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
