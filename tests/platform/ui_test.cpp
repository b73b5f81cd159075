// Widgets as data, and touches turned into button presses and clicks.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {

class Clicker : public pf::Behaviour {
  PF_BEHAVIOUR(Clicker)

 public:
  int clicks = 0, presses = 0, releases = 0, last_arg = -1;
  void Click() { ++clicks; }
  void Pick(int i) { last_arg = i; }
  void Down() { ++presses; }
  void Up() { ++releases; }
};
// bind() looks operations up by these names. A method left out here cannot be reached from a
// button, as the missing-operation test at the end shows.
PF_REGISTER(Clicker) {
  c.field("clicks", &Clicker::clicks).op("Click", &Clicker::Click).op("Pick", &Clicker::Pick);
  c.op("Down", &Clicker::Down).op("Up", &Clicker::Up);
}

constexpr float kDt = 1.0f / 60;

// A canvas and a behaviour whose operations buttons call.
struct UiRig {
  // The engine comes first because canvas and target are created from it in their initialisers,
  // which run in declaration order.
  pf::Engine eng;
  pf::GameObject& canvas = eng.create_object("Canvas");
  Clicker& target = eng.create_object("Target").add<Clicker>();
  UiRig() { canvas.add<pf::Canvas>(); }

  pf::Button& button_at(pf::Vec2 c, pf::Vec2 size = {200, 80}) {
    pf::GameObject& o = eng.create_object("Button", &canvas);
    o.transform().set_position({c.x, c.y, 0});
    auto& b = o.add<pf::Button>();
    b.size = size;
    return b;
  }
  // Press and release fall in separate frames, as with an ordinary tap; the case where both arrive
  // before one frame has its own test.
  void tap(pf::Vec2 down, pf::Vec2 up) {
    eng.input().feed_touch(0, pf::TouchPhase::began, down);
    eng.frame(kDt);
    eng.input().feed_touch(0, pf::TouchPhase::ended, up);
    eng.frame(kDt);
  }
};

// Inheriting the rig lets a test use its members directly. Tests that loop over cases build a
// fresh UiRig for each one, so no press or click count carries over.
struct UiTest : ::testing::Test, UiRig {};

TEST_F(UiTest, ATapInsideClicksOnReleaseOnly) {
  auto& b = button_at({640, 100});
  b.bind(target, "Click");
  eng.input().feed_touch(0, pf::TouchPhase::began, {640, 100});
  eng.frame(kDt);
  EXPECT_EQ(target.clicks, 0) << "nothing on the press";
  EXPECT_TRUE(b.pressed());
  // The finger has moved by 10 each way but is still inside the 200 by 80 button, so a small slide
  // does not spoil the click.
  eng.input().feed_touch(0, pf::TouchPhase::ended, {650, 110});
  eng.frame(kDt);
  EXPECT_EQ(target.clicks, 1);
  EXPECT_FALSE(b.pressed());
}

TEST_F(UiTest, TapsThatDoNotStartAndEndInsideDoNotClick) {
  struct Case {
    pf::Vec2 down, up;
  };
  // The three cases are: pressed inside and lifted outside, pressed outside and lifted inside, and
  // never inside.
  for (Case c : {Case{{640, 100}, {900, 500}}, Case{{900, 500}, {640, 100}}, Case{{0, 0}, {0, 0}}}) {
    UiRig t;
    auto& b = t.button_at({640, 100});
    b.bind(t.target, "Click");
    t.tap(c.down, c.up);
    EXPECT_EQ(t.target.clicks, 0);
  }
}

TEST_F(UiTest, HiddenOrNonInteractableButtonsDoNotClick) {
  // The four variants switch off the button's own flag, the Canvas component, the button object
  // and the canvas object. Each one alone must be enough to stop the click.
  for (int variant = 0; variant < 4; ++variant) {
    UiRig t;
    auto& b = t.button_at({640, 100});
    b.bind(t.target, "Click");
    if (variant == 0) b.interactable = false;
    if (variant == 1) t.canvas.get<pf::Canvas>()->enabled = false;
    if (variant == 2) b.object().set_active(false);
    if (variant == 3) t.canvas.set_active(false);
    t.tap({640, 100}, {640, 100});
    EXPECT_EQ(t.target.clicks, 0) << "variant " << variant;
  }
}

TEST_F(UiTest, TheTopmostButtonTakesTheTap) {
  auto& under = button_at({640, 100});
  under.bind(target, "Pick", 1);
  // Same place and same canvas as the first button, so only the order of creation decides which
  // one takes the tap.
  auto& over = button_at({640, 100});
  over.bind(target, "Pick", 2);
  tap({640, 100}, {640, 100});
  EXPECT_EQ(target.last_arg, 2) << "the later widget is drawn on top";
  pf::GameObject& top_canvas = eng.create_object("Top");
  top_canvas.add<pf::Canvas>().sort_order = 5;
  pf::GameObject& o = eng.create_object("TopButton", &top_canvas);
  o.transform().set_position({640, 100, 0});
  auto& b = o.add<pf::Button>();
  b.size = {50, 50};
  b.bind(target, "Pick", 3);
  tap({640, 100}, {640, 100});
  EXPECT_EQ(target.last_arg, 3) << "a higher sort order is on top";
}

TEST_F(UiTest, AModalCanvasLetsNoTouchThroughToTheCanvasesBelow) {
  auto& under = button_at({300, 100});
  under.bind(target, "Pick", 1);
  pf::GameObject& top_canvas = eng.create_object("Modal");
  auto& modal = top_canvas.add<pf::Canvas>();
  modal.sort_order = 5;
  pf::GameObject& o = eng.create_object("Close", &top_canvas);
  o.transform().set_position({900, 600, 0});
  auto& close = o.add<pf::Button>();
  close.bind(target, "Pick", 2);
  struct Case {
    bool modal;
    pf::Vec2 at;
    int picked;
  };
  for (Case c : {Case{false, {300, 100}, 1}, Case{true, {300, 100}, -1}, Case{true, {900, 600}, 2}}) {
    modal.modal = c.modal;
    target.last_arg = -1;
    tap(c.at, c.at);
    EXPECT_EQ(target.last_arg, c.picked) << "modal " << c.modal << " at " << c.at.x;
  }
}

TEST_F(UiTest, HoldButtonsReportPressAndRelease) {
  auto& b = button_at({200, 200});
  b.bind_hold(target, "Down", "Up");
  eng.input().feed_touch(0, pf::TouchPhase::began, {200, 200});
  eng.frame(kDt);
  EXPECT_EQ(target.presses, 1);
  EXPECT_EQ(target.releases, 0);
  // Lifted far outside the button. A click would be dropped here, but a hold must still report its
  // release, or whatever it drives would stay held.
  eng.input().feed_touch(0, pf::TouchPhase::ended, {900, 600});
  eng.frame(kDt);
  EXPECT_EQ(target.releases, 1) << "released wherever the finger lifts";
}

TEST_F(UiTest, TheMouseActsAsTheFirstTouchUntilARealTouchArrives) {
  auto& b = button_at({640, 360});
  b.bind(target, "Click");
  eng.input().feed_mouse_button(0, true, {640, 360});
  eng.frame(kDt);
  eng.input().feed_mouse_button(0, false, {640, 360});
  eng.frame(kDt);
  EXPECT_EQ(target.clicks, 1);
  // The real touch clicks once more and also marks the device as a touch device. From then on the
  // mouse clicks below no longer reach the button, so the count stays at 2.
  tap({640, 360}, {640, 360});
  EXPECT_EQ(target.clicks, 2);
  EXPECT_TRUE(eng.input().has_touch_device());
  eng.input().feed_mouse_button(0, true, {640, 360});
  eng.frame(kDt);
  eng.input().feed_mouse_button(0, false, {640, 360});
  eng.frame(kDt);
  EXPECT_EQ(target.clicks, 2) << "with a touch device the mouse is only the mouse";
}

TEST_F(UiTest, AQuickTapWithinOneFrameIsNotLost) {
  auto& b = button_at({640, 100});
  b.bind(target, "Click");
  // Both phases are queued before a frame runs. Two frames follow, so the press and the release
  // may be handed out one after the other; the test asks only that one click results.
  eng.input().feed_touch(0, pf::TouchPhase::began, {640, 100});
  eng.input().feed_touch(0, pf::TouchPhase::ended, {640, 100});
  eng.frame(kDt);
  eng.frame(kDt);
  EXPECT_EQ(target.clicks, 1);
}

TEST_F(UiTest, KeysAndVirtualButtonsHaveOneFramePressesAndReleases) {
  auto& in = eng.input();
  in.feed_key("Space", true);
  in.feed_virtual_button("Jump", true);
  eng.frame(kDt);
  EXPECT_TRUE(in.key_down("Space"));
  EXPECT_TRUE(in.key("Space"));
  EXPECT_TRUE(in.virtual_button_down("Jump"));
  // Nothing new is fed, so the one-frame key_down is gone while key still reports the held state.
  eng.frame(kDt);
  EXPECT_FALSE(in.key_down("Space"));
  EXPECT_TRUE(in.key("Space"));
  in.feed_key("Space", false);
  in.feed_virtual_button("Jump", false);
  eng.frame(kDt);
  EXPECT_TRUE(in.key_up("Space"));
  EXPECT_FALSE(in.key("Space"));
  EXPECT_TRUE(in.virtual_button_up("Jump"));
  in.feed_key("Right", true);
  // The key gives 1 and the stick 0.5, together 1.5, which is clamped to 1. On the other axis -2
  // becomes -1.
  in.feed_joystick({0.5f, -2});
  eng.frame(kDt);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1) << "keys and stick add up, clamped";
  EXPECT_FLOAT_EQ(in.axis("Vertical"), -1);
}

TEST_F(UiTest, FillAndSliderValuesAreClamped) {
  auto& img = eng.create_object("Img", &canvas).add<pf::Image>();
  for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}}) {
    img.set_fill_amount(in);
    EXPECT_FLOAT_EQ(img.fill_amount(), out);
  }
  auto& s = eng.create_object("Slider", &canvas).add<pf::Slider>();
  s.set_max(10);
  for (auto [in, out] : {std::pair{-1.0f, 0.0f}, {4.5f, 4.5f}, {12.0f, 10.0f}}) {
    s.set_value(in);
    EXPECT_FLOAT_EQ(s.value(), out);
  }
  // The value is still 10 from the last case above, so lowering the maximum has to change it
  // without another set_value call.
  s.set_max(2);
  EXPECT_FLOAT_EQ(s.value(), 2) << "a lower maximum pulls the value in";
}

TEST_F(UiTest, CrossFadeFollowsGameOrRealTime) {
  auto& game = eng.create_object("G", &canvas).add<pf::Image>();
  auto& real = eng.create_object("R", &canvas).add<pf::Image>();
  // The arguments are the target alpha, the length in seconds, and whether to run on real time
  // instead of game time.
  game.cross_fade_alpha(0, 1, false);
  real.cross_fade_alpha(0, 1, true);
  eng.set_time_scale(0);
  // 30 frames are half of the one-second fade, so the real-time image is at 0.5. The tolerance of
  // 0.02 is just over the change in one frame, 1/60.
  for (int i = 0; i < 30; ++i) eng.frame(kDt);
  EXPECT_FLOAT_EQ(game.alpha(), 1) << "game time stands still at scale 0";
  EXPECT_NEAR(real.alpha(), 0.5f, 0.02f);
  eng.set_time_scale(1);
  // The real-time fade is past its end by now, while the game-time fade gets its whole second only
  // in these 60 frames.
  for (int i = 0; i < 60; ++i) eng.frame(kDt);
  EXPECT_FLOAT_EQ(real.alpha(), 0);
  EXPECT_FLOAT_EQ(game.alpha(), 0);
  game.color.a = 0.5f;
  // A length of zero takes effect at once, without a frame. The fade factor is back at 1, so the
  // result is 0.5 * 1.
  game.cross_fade_alpha(1, 0, false);
  EXPECT_FLOAT_EQ(game.alpha(), 0.5f) << "the fade multiplies the colour's alpha";
}

TEST_F(UiTest, AMissingOperationLogsInsteadOfCrashing) {
  auto& b = button_at({640, 100});
  b.bind(target, "NoSuchOperation");
  // Empties the log after the bind, so the single entry counted below comes from click() itself.
  eng.events().take();
  b.click();
  auto ev = eng.events().take();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_NE(ev[0].find("NoSuchOperation"), std::string::npos);
}

}  // namespace
