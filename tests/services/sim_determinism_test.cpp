// `brindle sim` with outside work in flight: the same script, run twenty times as the
// executable runs it (an engine launched on a data folder of its own, the driver reading the
// script), prints the same every time. The script waits for the analytics check, the
// advertising SDK's answers and the promotion list and its pictures from a live server on the
// loopback interface, so each arrives at its fixed point of simulated time or the runs differ.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/driver/driver.h"
#include "platform/driver/launch.h"
#include "tests/services/loopback_server.h"
#include "tests/temp_dir.h"

namespace {

// The script's output, run as `brindle sim --seed 1` runs it, relaunch included.
std::string run_script(const std::string& script) {
  testkit::TempDir dir("brindle-determinism");
  pf::LaunchOptions opts;
  opts.data_dir = (dir.path / "data").string();
  std::string error;
  auto engine = pf::launch_engine(opts, /*simulated_clock=*/true, error);
  if (!engine) return "launch failed: " + error;
  std::ostringstream out;
  pf::Driver driver(*engine, out);
  driver.set_relaunch([&] {
    engine = pf::relaunch_engine(std::move(engine), opts, /*simulated_clock=*/true, error,
                                  [&](pf::Engine& e) { driver.prepare(e); });
    driver.set_engine(*engine);
  });
  std::istringstream in(script);
  driver.run_stream(in);
  engine->shutdown();
  engine.reset();
  return out.str();
}

const char* kList =
    R"({"Items":[{"GameId":"1","GameLink":"https://play.google.com/store/apps/details?id=com.quarnel.a",)"
    R"("Interstitial":"$BASE/pics/i.png","Banner":"$BASE/pics/b.png","Native":"$BASE/pics/n.png"}]})";

TEST(SimDeterminism, TwentyRunsOfAScriptWithOutsideWorkPrintTheSame) {
  services_test::LoopbackServer server({{"/list.json", {200, kList}},
                                        {"/pics/b.png", {200, services_test::png(64, 32)}},
                                        {"/pics/i.png", {200, services_test::png(32, 64)}},
                                        {"/pics/n.png", {200, services_test::png(16, 16)}}});
  const std::string script = "prefs set PrivacyPolicy 1\n"
                             "set CrossPromo.url \"" + server.url("/list.json") + "\"\n"
                             "frames 5\n"
                             "get InitWithDefault.IsanalyticsEnaable\n"
                             "frames 1\n"
                             "get InitWithDefault.IsanalyticsEnaable\n"
                             "until scene MainMenu 10\n"
                             "get CrossPromo.isloaded\n"
                             "until CrossPromo.isloaded true 10\n"
                             "get time.real\n"
                             // A later menu's promotion buttons start with the list there.
                             "load MainMenu\n"
                             "until CrossPromotionAd.button.interactable true 10\n"
                             "get time.real\n"
                             "events\n";
  const std::string first = run_script(script);
  // The analytics answer in frame 6, the list 0.1 s after the menu asked for it (as the splash
  // ended, at 5.017 s), a picture 0.1 s after the next menu's buttons started.
  const std::string head = "InitWithDefault.IsanalyticsEnaable = false\n"
                           "InitWithDefault.IsanalyticsEnaable = true\n"
                           "CrossPromo.isloaded = false\n"
                           "time.real = 5.117\n"
                           "time.real = 5.25\n";
  EXPECT_EQ(first.substr(0, head.size()), head) << first;
  EXPECT_EQ(first.find("error:"), std::string::npos) << first;
  EXPECT_NE(first.find("ad sdk ok\n"), std::string::npos) << first;
  EXPECT_NE(first.find("ad interstitial loaded\n"), std::string::npos) << first;
  for (int run = 2; run <= 20; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(run_script(script), first);
  }
  EXPECT_GE(server.requests(), 40);  // every run fetched the list and a picture
}

}  // namespace
