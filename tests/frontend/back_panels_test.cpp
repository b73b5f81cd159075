// The platform's back action closes the topmost open panel or dialog first, on every screen,
// and only then does the screen's own back (the menu asks to leave, the garage goes home, the
// level select goes to the garage, the race pauses). The race's own panels are in
// scenarios/race/back.sim. Each case opens panels through the driver, then presses
// back once per step and checks what is open after it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/ui/ui.h"
#include "tests/temp_dir.h"

namespace {

struct Check {
  std::string query;  // a driver line
  std::string want;   // what it prints
  bool one_line = false;  // `want` is one of the lines it prints
};

struct Case {
  const char* name;
  std::vector<std::string> open;           // driver lines, from the start of the game
  std::vector<std::vector<Check>> backs;   // after each back, in order
};

const std::vector<std::string> kMenu = {"prefs set PrivacyPolicy 1", "frames 301", "wait 13.1"};

std::vector<std::string> menu_then(std::vector<std::string> more) {
  std::vector<std::string> lines = kMenu;
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

Check shown(const std::string& path, bool on) {
  return {"get " + path + ".shown", path + ".shown = " + (on ? "true" : "false")};
}
Check scene_is(const std::string& name) { return {"scene", "scene = " + name}; }

TEST(BackPanels, BackClosesTheTopmostPanelBeforeTheScreensOwnBack) {
  const Case cases[] = {
      {"the mode panel, then the menu's quit dialog",
       menu_then({"call mainmenu.PlayLevel"}),
       {{shown("mainmenu.PlayerchoicePanel", false), shown("mainmenu.ExitCanvas", false)},
        {shown("mainmenu.ExitCanvas", true)}}},
      {"the free ride's panel on the mode panel",
       menu_then({"call mainmenu.PlayLevel", "call Modes.showCnvFreeMode"}),
       {{shown("Modes.CnvFreeMode", false), shown("mainmenu.PlayerchoicePanel", true)},
        {shown("mainmenu.PlayerchoicePanel", false), shown("mainmenu.ExitCanvas", false)}}},
      {"the calendar", menu_then({"call mainmenu.DailyRewardshow"}),
       {{shown("mainmenu.DailReward", false), shown("mainmenu.ExitCanvas", false)}}},
      {"the rating panel", menu_then({"call mainmenu.Rateus"}),
       {{shown("mainmenu.rateuscanvas", false), shown("mainmenu.ExitCanvas", false)}}},
      {"the reset dialog", menu_then({"call mainmenu.yesrest"}),
       {{shown("mainmenu.Resetcanvas", false), shown("mainmenu.ExitCanvas", false)}}},
      {"the privacy notice: declining, as on a phone", {"frames 301", "wait 8.1"}, {{{"events", "quit", true}}}},
      {"the quit dialog itself", menu_then({"call mainmenu.Exitscreen", "frames 2"}),
       {{shown("mainmenu.ExitCanvas", false), scene_is("MainMenu")}}},
      {"a garage dialog, then the garage",
       {"load InAppPurchase", "frames 1", "call gameplay.nextteam", "call gameplay.bikeselect", "frames 1"},
       {{{"get gameplay.notavail.enabled", "gameplay.notavail.enabled = false"}, scene_is("InAppPurchase")},
        {scene_is("MainMenu")}}},
      {"the level select", {"load CrazyLevelScene", "frames 1"}, {{scene_is("InAppPurchase")}}},
      {"a horse tutorial page", {"prefs set Mode 1", "set mainmenu.choice 1", "load Race", "frames 1"},
       {{shown("TutorialHorse.tutorialPanel", false), {"get QuestManager.showWindow", "QuestManager.showWindow = false"}}}},
      {"the Horse-Mode control choice, then the race's pause",
       {"prefs set Tutorial2 1", "prefs set Mode 1", "set mainmenu.choice 1", "load Race", "wait 10.1",
        "call QuestManager.StartOk", "wait 7", "call QuestManager.Setting", "frames 1"},
       {{shown("QuestManager.EasyControlButton", false), shown("QuestManager.SwipeControlButton", false),
         {"get QuestManager.showWindow", "QuestManager.showWindow = false"}},
        {{"get QuestManager.showWindow", "QuestManager.showWindow = true"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    pf::Engine eng{pf::EngineConfig{dir.path.string()}};
    std::ostringstream out;
    pf::Driver driver{eng, out};
    auto run = [&](const std::string& line) {
      out.str("");
      EXPECT_TRUE(driver.run_line(line)) << line << ": " << out.str();
      std::string s = out.str();
      if (!s.empty() && s.back() == '\n') s.pop_back();
      return s;
    };
    eng.start("Splash");
    for (const std::string& line : c.open) run(line);
    for (size_t i = 0; i < c.backs.size(); ++i) {
      run("back");
      run("frames 2");
      for (const Check& k : c.backs[i]) {
        std::string got = run(k.query);
        if (k.one_line && ("\n" + got + "\n").find("\n" + k.want + "\n") != std::string::npos) got = k.want;
        EXPECT_EQ(got, k.want) << "after back " << i + 1;
      }
    }
  }
}

// A navigable canvas with buttons is a panel the keys work; the back action stops there, so
// each one must carry its own way back or Back would do nothing on it.
bool has_in(pf::GameObject& o, bool (*pred)(pf::GameObject&), bool top = true) {
  if (!top && o.get<pf::Canvas>()) return false;  // a canvas of its own
  if (pred(o)) return true;
  for (pf::GameObject* c : o.children())
    if (has_in(*c, pred, false)) return true;
  return false;
}

TEST(BackPanels, EveryPanelTheKeysWorkCarriesAWayBack) {
  for (const char* scene : {"MainMenu", "InAppPurchase", "CrazyLevelScene"}) {
    SCOPED_TRACE(scene);
    testkit::TempDir dir;
    pf::Engine eng{pf::EngineConfig{dir.path.string()}};
    eng.start(scene);
    eng.frame(1.0f / 60);
    int panels = 0;
    for (pf::Scene* sc : eng.loaded_scenes())
      for (auto& o : sc->objects()) {
        auto* canvas = o->get<pf::Canvas>();
        if (!canvas || !canvas->navigable) continue;
        if (!has_in(*o, [](pf::GameObject& g) { return g.get<pf::Button>() != nullptr; })) continue;
        ++panels;
        EXPECT_TRUE(has_in(*o, [](pf::GameObject& g) { return g.get<pf::BackAction>() != nullptr; })) << o->name();
      }
    EXPECT_GT(panels, 0);
  }
}

}  // namespace
