// Keys and a controller on the screens: the focus moved by arrows, the focused button pressed
// by Return, Space or the controller's A, and the back action on the topmost screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

namespace {

class KeyTarget : public pf::Behaviour {
  PF_BEHAVIOUR(KeyTarget)

 public:
  int last = -1, backs = 0;
  std::string log;  // a hold button's presses (+) and releases (-)
  void Pick(int i) { last = i; }
  void Back(int i) { backs = backs * 10 + i; }
  void Down() { log += "+"; }
  void Up() { log += "-"; }
};
PF_REGISTER(KeyTarget) {
  c.op("Pick", &KeyTarget::Pick).op("Back", &KeyTarget::Back).op("Down", &KeyTarget::Down).op("Up", &KeyTarget::Up);
}

constexpr float kDt = 1.0f / 60;

struct Screen {
  // The engine must stay declared before target: members are initialised in order, and target is
  // created from it.
  pf::Engine eng;
  KeyTarget& target = eng.create_object("Target").add<KeyTarget>();

  pf::GameObject& canvas(const std::string& name, int order, bool navigable = true) {
    pf::GameObject& o = eng.create_object(name);
    auto& c = o.add<pf::Canvas>();
    c.sort_order = order;
    c.navigable = navigable;
    return o;
  }
  pf::Button& button(pf::GameObject& parent, pf::Vec2 at, int arg) {
    pf::GameObject& o = eng.create_object("Button" + std::to_string(arg), &parent);
    o.transform().set_position({at.x, at.y, 0});
    auto& b = o.add<pf::Button>();
    b.size = {120, 60};
    b.bind(target, "Pick", arg);
    return b;
  }
  // The press and the release each get a frame of their own, so one call is one complete keystroke
  // and the next starts with the key up.
  void key(const char* name) {
    eng.input().feed_key(name, true);
    eng.frame(kDt);
    eng.input().feed_key(name, false);
    eng.frame(kDt);
  }
};

// A cross of buttons: 0 in the middle, 1 right, 2 left, 3 up, 4 down.
TEST(UiKeys, ArrowsMoveTheFocusToTheNearestButtonThatWayAndReturnPressesIt) {
  Screen s;
  pf::GameObject& c = s.canvas("Menu", 0);
  pf::Button& mid = s.button(c, {640, 360}, 0);
  s.button(c, {900, 380}, 1);
  s.button(c, {380, 360}, 2);
  s.button(c, {640, 560}, 3);
  s.button(c, {620, 160}, 4);
  s.key("Return");
  EXPECT_EQ(s.target.last, -1) << "nothing focused yet";
  s.key("Right");
  EXPECT_TRUE(mid.focused()) << "the first arrow focuses the first button";
  // Each step moves the focus and then presses Return, so the argument that arrives tells where
  // the focus went. Buttons 1 and 4 sit 20 off the middle's row and column, so a move must not
  // demand exact alignment.
  const std::vector<std::pair<const char*, int>> steps = {
      {"Right", 1}, {"Left", 0}, {"Left", 2}, {"Right", 0}, {"Up", 3}, {"Down", 0}, {"Down", 4}};
  for (auto [k, expect] : steps) {
    s.key(k);
    s.key("Return");
    EXPECT_EQ(s.target.last, expect) << k;
  }
  s.key("Down");  // nothing further down: the focus stays
  s.key("Space");
  EXPECT_EQ(s.target.last, 4);
  s.eng.input().feed_virtual_button("Jump", true);
  s.eng.frame(kDt);
  // Cleared after the press frame, so the 4 below can only come from the frame of the release.
  s.target.last = -1;
  s.eng.input().feed_virtual_button("Jump", false);
  s.eng.frame(kDt);
  EXPECT_EQ(s.target.last, 4) << "the controller's A presses on release";
}

TEST(UiKeys, TheTopmostNavigableCanvasTakesTheKeysAndADisabledButtonIsSkipped) {
  Screen s;
  pf::GameObject& main = s.canvas("Main", 0);
  s.button(main, {640, 360}, 0);
  pf::GameObject& dialog = s.canvas("Dialog", 10);
  pf::Button& off = s.button(dialog, {500, 300}, 1);
  // This button was created first in the dialog and would be the natural first focus, so reaching
  // 2 shows that it was passed over.
  off.interactable = false;
  s.button(dialog, {780, 300}, 2);
  s.canvas("Hud", 20, false);  // not navigable: keys steer there, so it takes none
  s.key("Left");
  s.key("Return");
  EXPECT_EQ(s.target.last, 2);
  // Only the Canvas component is switched off and the dialog's objects stay active, so the focus
  // search has to look at the component too.
  dialog.get<pf::Canvas>()->enabled = false;  // the dialog closes: the focus goes back
  s.key("Up");
  s.key("Return");
  EXPECT_EQ(s.target.last, 0);
}

TEST(UiKeys, EscapeRunsTheBackActionOfTheTopmostScreen) {
  Screen s;
  // Neither canvas is navigable, which shows that the back action does not depend on that flag.
  pf::GameObject& main = s.canvas("Main", 0, false);
  main.add<pf::BackAction>().bind(s.target, "Back", 1);
  pf::GameObject& dialog = s.canvas("Dialog", 10, false);
  pf::GameObject& first = s.eng.create_object("First", &dialog);
  first.add<pf::BackAction>().bind(s.target, "Back", 2);
  pf::GameObject& second = s.eng.create_object("Second", &dialog);
  second.add<pf::BackAction>().bind(s.target, "Back", 3);

  s.key("Escape");
  EXPECT_EQ(s.target.backs, 3) << "the last in scene order on the topmost canvas";
  // With the later action hidden, the earlier one on the same canvas takes over: 3 * 10 + 2 = 32.
  second.set_active(false);
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 32);
  dialog.get<pf::Canvas>()->enabled = false;
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 321);
  main.set_active(false);
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 321) << "no screen shown: nothing";
}

TEST(UiKeys, BackStopsAtAnOpenNavigablePanelRatherThanReachTheScreenBeneath) {
  Screen s;
  pf::GameObject& main = s.canvas("Main", 0);
  main.add<pf::BackAction>().bind(s.target, "Back", 1);
  s.button(main, {640, 360}, 0);
  pf::GameObject& panel = s.canvas("Panel", 5);
  s.button(panel, {640, 360}, 1);
  pf::GameObject& loading = s.canvas("Loading", 9);  // navigable, but nothing to press

  EXPECT_EQ(pf::UiInput::back_target(s.eng), nullptr) << "the panel is open and offers no way back";
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 0);
  panel.add<pf::BackAction>().bind(s.target, "Back", 2);
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 2) << "the panel's own back, not the screen's";
  panel.set_active(false);
  s.key("Escape");
  EXPECT_EQ(s.target.backs, 21) << "closed: the screen's back";
  loading.set_active(false);
}

// Keys that hold a button work it exactly as a finger would, and only while it shows.
TEST(UiKeys, HoldKeysHoldTheirButtonWhileItShows) {
  struct Case {
    const char* name;
    const char* key;  // a key or a virtual button
    bool hide_while_held;
    const char* want;
  };
  const Case cases[] = {
      {"a key down then up", "Left", false, "+-"},
      {"its second key", "A", false, "+-"},
      {"a virtual button", "Sprint", false, "+-"},
      {"hidden while held: let go at once", "Left", true, "+-"},
      {"another key: nothing", "Right", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    pf::GameObject& hud = s.canvas("Hud", 0, false);
    pf::GameObject& o = s.eng.create_object("Turn", &hud);
    auto& btn = o.add<pf::Button>();
    btn.size = {100, 100};
    btn.bind_hold(s.target, "Down", "Up").held_by({"Left", "A", "Sprint"});
    bool vb = std::string(c.key) == "Sprint";
    auto feed = [&](bool down) { vb ? s.eng.input().feed_virtual_button(c.key, down) : s.eng.input().feed_key(c.key, down); };
    feed(true);
    s.eng.frame(kDt);
    EXPECT_EQ(btn.pressed(), *c.want != '\0') << "pressed in the frame the key went down";
    for (int i = 0; i < 30; ++i) s.eng.frame(kDt);
    EXPECT_EQ(s.target.log, *c.want ? "+" : "") << "held, once";
    if (c.hide_while_held) {
      o.set_active(false);
      s.eng.frame(kDt);
      EXPECT_EQ(s.target.log, c.want);
      o.set_active(true);
      s.eng.frame(kDt);
      EXPECT_EQ(s.target.log, "+-+") << "shown again under a held key: held again";
      feed(false);
      s.eng.frame(kDt);
      EXPECT_EQ(s.target.log, "+-+-");
      continue;
    }
    feed(false);
    s.eng.frame(kDt);
    EXPECT_EQ(s.target.log, c.want);
    EXPECT_FALSE(btn.pressed());
  }
}

}  // namespace
