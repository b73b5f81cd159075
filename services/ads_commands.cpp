// Driver commands that steer the simulated advertising SDK:
//   ads init ok|fail              what the SDK's initialisation answers
//   ads fill FORMAT on|off        whether loads of a format fill
//   ads FORMAT close|reward|click acts on the ad of that format on screen
//   standins show on|off          the stand-ins' test adverts, ad frames and notices on screen
//   standins                      what they show, one line a piece
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/standins/ads_sdk.h"
#include "platform/standins/standin_screen.h"

namespace {

std::optional<std::string> run_ads(pf::Driver& d, const std::vector<std::string>& a) {
  auto& sdk = d.engine().package<pf::AdsSdk>();
  const char* usage = "usage: ads init ok|fail | ads fill FORMAT on|off | ads FORMAT close|reward|click";
  // FORMAT: interstitial, rewarded, rewardedinterstitial, appopen, banner, mrec.
  if (a.size() == 2 && a[0] == "init") {
    if (a[1] != "ok" && a[1] != "fail") return std::string(usage);
    sdk.set_init_answer(a[1] == "ok");
    return std::nullopt;
  }
  if (a.size() == 3 && a[0] == "fill") {
    auto f = pf::parse_ad_format(a[1]);
    if (!f) return "unknown ad format " + a[1];
    if (a[2] != "on" && a[2] != "off") return std::string(usage);
    sdk.set_fill(*f, a[2] == "on");
    return std::nullopt;
  }
  if (a.size() == 2) {
    auto f = pf::parse_ad_format(a[0]);
    if (!f) return "unknown ad format " + a[0];
    if (a[1] == "close") return sdk.close(*f);
    if (a[1] == "reward") return sdk.reward(*f);
    if (a[1] == "click") return sdk.click(*f);
  }
  return std::string(usage);
}

}  // namespace

PF_DRIVER_COMMAND("ads", {.forms = {{"ads init ok|fail", "what the advertising SDK's initialisation answers"},
                                    {"ads fill FORMAT on|off", "whether loads of an ad format fill"},
                                    {"ads FORMAT close|reward|click", "act on the ad of that format on screen"}},
                          .run = run_ads});

namespace {

std::optional<std::string> run_standins(pf::Driver& d, const std::vector<std::string>& a) {
  auto& screen = d.engine().package<pf::StandInScreen>();
  if (a.size() == 2 && a[0] == "show" && (a[1] == "on" || a[1] == "off")) {
    screen.set_shown(a[1] == "on");
    return std::nullopt;
  }
  if (!a.empty()) return std::string("usage: standins | standins show on|off");
  std::vector<std::string> lines = screen.lines();
  if (lines.empty()) d.out() << "standins = nothing\n";
  for (const std::string& l : lines) d.out() << "standins = " << l << "\n";
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("standins", {.forms = {{"standins", "what the stand-ins show: the test advert, notices, ad frames"},
                                         {"standins show on|off", "show the stand-ins' adverts, frames and notices"}},
                               .run = run_standins});
