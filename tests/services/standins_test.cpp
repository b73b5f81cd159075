// What the stand-ins show the player: the test advert that pays only when watched to the end,
// the banner's and MREC's frames, and the window's link opener (started without a shell, its
// notices); and the one form of coin amounts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/standins/ads_sdk.h"
#include "platform/standins/platform_intents.h"
#include "platform/standins/standin_screen.h"
#include "scenes/coin_text.h"
#include "tests/services/game_fixture.h"

using services_test::count;
using services_test::Game;
using services_test::only;

namespace {

bool has_line_starting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (auto& l : lines)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(StandInAdverts, ARewardedAdvertPaysWhenWatchedToTheEndAndNothingWhenClosedEarly) {
  using pf::AdFormat;
  struct Case {
    AdFormat format;
    bool shown;          // the stand-ins on screen, as in the window
    double close_after;  // seconds of the advert before the close control is pressed
    int rewards;
  };
  const Case cases[] = {
      {AdFormat::rewarded, true, 5.2, 1},
      {AdFormat::rewarded, true, 2, 0},
      {AdFormat::rewarded, true, 4.9, 0},
      {AdFormat::rewarded_interstitial, true, 5.2, 1},
      {AdFormat::interstitial, true, 5.2, 0},
      {AdFormat::app_open, true, 1, 0},
      // Headless, as ever: the ad waits for the driver, whatever the time.
      {AdFormat::rewarded, false, 8, 0},
  };
  for (const Case& c : cases) {
    std::string name(pf::ad_format_name(c.format));
    SCOPED_TRACE(name + (c.shown ? " shown, closed after " : " not shown, after ") + std::to_string(c.close_after));
    Game g;
    auto& sdk = g.eng.package<pf::AdsSdk>();
    auto& screen = g.eng.package<pf::StandInScreen>();
    screen.set_shown(c.shown);
    sdk.load(c.format, "unit");
    g.run(1);
    sdk.show(c.format, "unit");
    g.frames(1);
    EXPECT_EQ(has_line_starting(screen.lines(), "TestAdvert: Test advert \u00b7 "), c.shown);
    g.run(c.close_after);
    if (c.shown) screen.close_advert();
    g.frames(2);
    auto ev = g.events();
    EXPECT_EQ(count(ev, "ad " + name + " reward"), static_cast<size_t>(c.rewards));
    EXPECT_EQ(count(ev, "ad " + name + " close"), c.shown ? 1u : 0u);
    EXPECT_EQ(sdk.on_screen(c.format), !c.shown);
    EXPECT_FALSE(has_line_starting(screen.lines(), "TestAdvert"));
  }
}

TEST(StandInAdverts, TheDriversCloseTakesTheAdvertAwayAndARewardIsNeverPaidTwice) {
  Game g;
  auto& sdk = g.eng.package<pf::AdsSdk>();
  auto& screen = g.eng.package<pf::StandInScreen>();
  screen.set_shown(true);
  sdk.load(pf::AdFormat::rewarded, "unit");
  g.run(1);
  sdk.show(pf::AdFormat::rewarded, "unit");
  g.frames(1);
  EXPECT_EQ(sdk.reward(pf::AdFormat::rewarded), std::nullopt) << "the driver pays before the end";
  g.run(6);
  EXPECT_EQ(count(g.events(), "ad rewarded reward"), 1u) << "the countdown's end pays no second time";
  EXPECT_EQ(sdk.close(pf::AdFormat::rewarded), std::nullopt);
  g.frames(1);
  EXPECT_FALSE(has_line_starting(screen.lines(), "TestAdvert"));
}

TEST(StandInAdverts, TheBannerAndMrecShowFramesWhileCreatedFilledAndShown) {
  Game g;
  auto& sdk = g.eng.package<pf::AdsSdk>();
  auto& screen = g.eng.package<pf::StandInScreen>();
  screen.set_shown(true);
  const std::string banner = "Frame banner: Test banner \u00b7 320 \u00d7 50";
  const std::string mrec = "Frame mrec: Test advert \u00b7 MREC \u00b7 300 \u00d7 250";
  sdk.create_banner("b");
  sdk.set_banner_width("b", 320);
  sdk.show_view(pf::AdFormat::banner, "b");
  sdk.create_mrec("m", 0, 56);
  EXPECT_TRUE(screen.lines().empty()) << "nothing before the views have loaded";
  g.run(1);
  EXPECT_EQ(screen.lines(), std::vector<std::string>{banner}) << "the MREC is not shown yet";
  sdk.show_view(pf::AdFormat::mrec, "m");
  sdk.hide_view(pf::AdFormat::banner, "b");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{mrec});
  sdk.destroy_view(pf::AdFormat::mrec, "m");
  EXPECT_TRUE(screen.lines().empty());
  // A banner that does not fill shows no frame.
  sdk.destroy_view(pf::AdFormat::banner, "b");
  sdk.set_fill(pf::AdFormat::banner, false);
  sdk.create_banner("b");
  sdk.set_banner_width("b", 320);
  sdk.show_view(pf::AdFormat::banner, "b");
  g.run(1);
  EXPECT_TRUE(screen.lines().empty());
}

// A fake opener on PATH in a folder of its own: it writes its argument count and arguments,
// one a line, and exits with `status`.
struct FakeOpener {
  testkit::TempDir dir{"brindle-opener"};
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit FakeOpener(int status) {
    std::filesystem::path script = dir.path / "brindle-test-opener";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << args_file().string() << "'\nexit "
                          << status << "\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("PATH", (dir.path.string() + ":" + old_path).c_str(), 1);
  }
  ~FakeOpener() { ::setenv("PATH", old_path.c_str(), 1); }
  std::filesystem::path args_file() const { return dir.path / "args.txt"; }
  std::vector<std::string> args() const {
    std::vector<std::string> out;
    std::ifstream in(args_file());
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

// The child's end, reaped (a bounded wait: a stuck opener fails the test instead of hanging it).
std::string wait_for(int pid) {
  for (int i = 0; i < 1000; ++i) {
    if (auto r = pf::opener_result(pid)) return *r;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "still running";
}

TEST(LinkOpener, StartsTheProgramWithTheLinkAsItsOneArgumentAndNoShell) {
  FakeOpener fake(0);
  std::string marker = (fake.dir.path / "pwned").string();
  const std::string links[] = {
      "https://example.org/?q=$(touch${IFS}" + marker + ")",
      "mailto:a@example.org?subject=`touch${IFS}" + marker + "`;touch${IFS}" + marker,
      "market://details?id=x|touch${IFS}" + marker + "&y='\"",
  };
  for (const std::string& url : links) {
    pf::OpenerRun run = pf::start_opener("brindle-test-opener", url);
    ASSERT_EQ(run.error, "") << url;
    EXPECT_EQ(wait_for(run.pid), "");
    EXPECT_EQ(fake.args(), (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a shell ran " << url;
  }
}

TEST(LinkOpener, RefusesOtherSchemesAndReportsAMissingOrFailingProgram) {
  FakeOpener fake(3);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "HTTPS://upper.case", ""}) {
    EXPECT_EQ(pf::start_opener("brindle-test-opener", url).error, "links of this kind are not opened") << url;
    EXPECT_FALSE(std::filesystem::exists(fake.args_file())) << url;
  }
  EXPECT_EQ(pf::start_opener("brindle-no-such-opener", "https://example.org").error,
            "brindle-no-such-opener is not installed");
  pf::OpenerRun run = pf::start_opener("brindle-test-opener", "https://example.org");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(wait_for(run.pid), "exited with status 3");
}

TEST(LinkOpener, TheWindowsOpenerSaysOpeningOrThatNothingCouldOpenTheLink) {
  struct Case {
    const char* program;
    int status;
    const char* url;
    std::string first, last;  // the notice at once, and once the opener has finished
  };
  const std::string url = "https://www.quarnel.com/2018/08/privacy-policy.html";
  const Case cases[] = {
      {"brindle-test-opener", 0, "market://details?id=com.quarnel.brindlecourse",
       "Notice: Opening the store \u2026 | market://details?id=com.quarnel.brindlecourse",
       "Notice: Opening the store \u2026 | market://details?id=com.quarnel.brindlecourse"},
      {"brindle-test-opener", 4, url.c_str(), "Notice: Opening your browser \u2026 | " + url,
       "Notice: Nothing could open the link | the opener exited with status 4: " + url},
      {"brindle-no-such-opener", 0, "mailto:support@quarnel.com",
       "Notice: Nothing could open the link | brindle-no-such-opener is not installed: mailto:support@quarnel.com",
       "Notice: Nothing could open the link | brindle-no-such-opener is not installed: mailto:support@quarnel.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FakeOpener fake(c.status);
    Game g;
    auto& screen = g.eng.package<pf::StandInScreen>();
    screen.set_shown(true);
    pf::use_system_opener(g.eng, c.program);
    g.eng.package<pf::PlatformIntents>().open_link(c.url);
    EXPECT_EQ(screen.lines(), std::vector<std::string>{c.first});
    EXPECT_EQ(g.events(), std::vector<std::string>{std::string("url ") + c.url});
    // Frames until the opener has been reaped (its file written and a few frames more).
    for (int i = 0; i < 300 && screen.lines() != std::vector<std::string>{c.last}; ++i) {
      g.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(screen.lines(), std::vector<std::string>{c.last});
  }
}

TEST(CoinText, GroupsDigitsInThreesAsTheRidersPricesRead) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},         {50, "50"},          {999, "999"},           {1000, "1,000"},
      {2000, "2,000"},  {123456, "123,456"}, {1234567, "1,234,567"}, {-1500, "-1,500"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (auto [coins, text] : cases) EXPECT_EQ(scenes::coin_text(coins), text) << coins;
}

}  // namespace
