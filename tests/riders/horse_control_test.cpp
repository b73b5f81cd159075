// The Horse-Mode player: running and sprint speeds (and what a hurdle penalty leaves), the
// gauges, turning, the slow-motion jump with a pause inside it, the swipe reader's rules, the
// jump button's one-second windows and the guidance triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"
#include "riders/horse_control.h"

namespace {

using pf::Vec2;
using pf::Vec3;

// Every test steps the engine by this much real time, so 60 frames are one real second; game time
// is that multiplied by the time scale, and 60 frames at scale 0.5 are half a game second.
constexpr float kFrame = 1.0f / 60;

struct HorseTest : ::testing::Test {
  pf::Engine eng;
  pf::GameObject* player = nullptr;
  pf::GameObject* model = nullptr;
  pf::GameObject* hoofs = nullptr;
  pf::GameObject* sparks = nullptr;
  HorseControll* horse = nullptr;
  SwipeManager* swipes = nullptr;
  PlayerInputControllerC* jumper = nullptr;
  pf::CharacterMotor* motor = nullptr;
  pf::CharacterStatus* status = nullptr;
  pf::Animator* anim = nullptr;
  pf::Image* speed_gauge = nullptr;
  pf::Image* stamina_gauge = nullptr;

  void SetUp() override {
    auto& ground = eng.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add<pf::BoxCollider>().size = {400, 1, 400};

    auto& canvas = eng.create_object("HUD");
    canvas.add<pf::Canvas>();
    speed_gauge = &eng.create_object("SpeedFiller", &canvas).add<pf::Image>();
    stamina_gauge = &eng.create_object("StaminaFiller", &canvas).add<pf::Image>();
    speed_gauge->set_fill_amount(0.5f);
    stamina_gauge->set_fill_amount(0.5f);

    player = &eng.create_object("HorsePlayer");
    auto& mover = player->add<pf::CharacterController>();
    mover.center = {0, 1, 0};
    motor = &player->add<pf::CharacterMotor>();
    status = &player->add<pf::CharacterStatus>();
    model = &eng.create_object("Horse0", player);
    anim = &model->add<pf::Animator>();
    hoofs = &eng.create_object("HoofSound", player);
    sparks = &eng.create_object("SprintParticles", player);
    sparks->set_active(false);

    horse = &player->add<HorseControll>();
    horse->Anim = anim;
    horse->HorseSoundWalk = hoofs;
    horse->particle = sparks;
    horse->SpeedFillerImage = speed_gauge;
    horse->StaminaFillerImage = stamina_gauge;
    horse->set_enabled(false);  // the level manager enables it at the start signal
    swipes = &player->add<SwipeManager>();
    jumper = &player->add<PlayerInputControllerC>();
    jumper->mainModel = model;
    frames(2);  // settle onto the ground
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // The race needs both the component enabled and Starting raised. Tests that skip this call work
  // on a disabled horse and see only what the called methods or the other components do.
  void start_race() {
    horse->set_enabled(true);
    horse->Starting = true;
  }
  float z() const { return player->transform().position().z; }
  // Folds the 0 to 360 reading into a signed angle, so a left turn reads as negative: 340 becomes
  // -20.
  float yaw() const {
    float y = player->transform().euler_angles().y;
    return y > 180 ? y - 360 : y;
  }
  // Each phase gets its own frame, so the reader can see the touch begin, move and end. A swipe
  // therefore costs three frames, which the tests that count a stop timer must allow for.
  void swipe(Vec2 from, Vec2 to) {
    eng.input().feed_touch(0, pf::TouchPhase::began, from);
    frames(1);
    eng.input().feed_touch(0, pf::TouchPhase::moved, to);
    frames(1);
    eng.input().feed_touch(0, pf::TouchPhase::ended, to);
    frames(1);
  }
};

// ---- running ----

TEST_F(HorseTest, StandsUntilTheStartThenRunsAtItsSpeed) {
  frames(60);
  EXPECT_NEAR(z(), 0, 1e-3f);
  start_race();
  frames(1);
  EXPECT_TRUE(anim->get_bool("walk"));
  // Taken after the first frame, so only full running frames are measured. At 10 units a second a
  // frame is worth 0.17 units, so the 0.05 tolerance catches a single frame gained or lost.
  float z0 = z();
  frames(60);
  EXPECT_NEAR(z() - z0, HorseControll::kRunSpeed, 0.05f);
}

TEST_F(HorseTest, SprintSetsEighteenAndReleaseTenEvenAfterAHurdlePenalty) {
  start_race();
  // What the hurdles of the track leave at worst: penalties stop applying under 5.
  horse->Speed = 4;
  frames(1);
  // The run obeys whatever Speed holds: at 4, one second covers 4 units.
  float z0 = z();
  frames(60);
  EXPECT_NEAR(z() - z0, 4, 0.05f);

  // Sprint sets the speed and does not add to it: 4 becomes 18, not 22. In the same way the
  // release below turns 7 into 10, so a penalty never outlives the next press or release.
  horse->speedup();
  EXPECT_EQ(horse->Speed, 18);
  EXPECT_TRUE(horse->SpeedPressed);
  EXPECT_TRUE(sparks->active_self());
  EXPECT_TRUE(hoofs->active_self());
  z0 = z();
  frames(60);
  EXPECT_NEAR(z() - z0, 18, 0.1f);

  horse->Speed = 7;  // a hurdle on the way
  horse->speedstop();
  EXPECT_EQ(horse->Speed, 10);
  EXPECT_FALSE(horse->SpeedPressed);
  EXPECT_FALSE(sparks->active_self());
}

// No frame runs and the horse is never enabled here, so each value checked is the direct work of
// SetSpeed(). The hoofs are switched off first to show that a jump keeps them off and that the
// same call outside a jump turns them on.
TEST_F(HorseTest, SetSpeedPressesSprintWithoutChangingSpeedAndKeepsHoofsQuietInAJump) {
  horse->Speed = 12;
  hoofs->set_active(false);
  horse->jumpState = true;
  horse->SetSpeed();
  EXPECT_TRUE(horse->SpeedPressed);
  EXPECT_EQ(horse->Speed, 12);
  EXPECT_FALSE(hoofs->active_self());
  horse->jumpState = false;
  horse->SetSpeed();
  EXPECT_TRUE(hoofs->active_self());
}

TEST_F(HorseTest, NothingMovesWhilePaused) {
  start_race();
  frames(1);
  eng.set_time_scale(0);
  float z0 = z();
  frames(60);
  // Compared exactly, since at time scale 0 not even a tiny step is allowed.
  EXPECT_EQ(z(), z0);
}

TEST_F(HorseTest, GaugesStepPerFrameWhateverTheTimeScale) {
  start_race();
  frames(1);  // first run lowers the speed gauge once, then the frame's step
  EXPECT_NEAR(speed_gauge->fill_amount(), 0.5f - 2 * HorseControll::kGaugeStep, 1e-6f);
  EXPECT_NEAR(stamina_gauge->fill_amount(), 0.5f + HorseControll::kGaugeStep, 1e-6f);
  // Sprinting reverses both gauges: the speed gauge now fills and the stamina gauge drains, one
  // step each per frame.
  horse->speedup();
  // With game time stopped, a step multiplied by frame time would leave the gauges still; the 100
  // frames below must still give 100 steps.
  eng.set_time_scale(0);
  frames(100);
  EXPECT_NEAR(speed_gauge->fill_amount(), 0.5f - 2 * HorseControll::kGaugeStep + 100 * HorseControll::kGaugeStep, 1e-5f);
  EXPECT_NEAR(stamina_gauge->fill_amount(), 0.5f + HorseControll::kGaugeStep - 100 * HorseControll::kGaugeStep, 1e-5f);
}

// The gauges only show the sprint button: the speed gauge fills while it is held and the
// stamina gauge drains, the other way round once let go, each held to 0..1; an empty stamina
// gauge never slows the horse, and a stamina flask (Stamina = 1) leaves the gauge alone.
TEST_F(HorseTest, GaugesFollowTheSprintButtonAndNeverChangeTheSpeed) {
  struct Case {
    const char* name;
    bool sprint;
    float speed_gauge, stamina_gauge;  // after 20 s from half full
    float speed;
  };
  const Case cases[] = {
      {"sprinting: speed fills, stamina runs dry", true, 1, 0, HorseControll::kSprintSpeed},
      {"let go: speed empties, stamina fills", false, 0, 1, HorseControll::kRunSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    speed_gauge->set_fill_amount(0.5f);
    stamina_gauge->set_fill_amount(0.5f);
    start_race();
    c.sprint ? horse->speedup() : horse->speedstop();
    frames(20 * 60);
    EXPECT_FLOAT_EQ(speed_gauge->fill_amount(), c.speed_gauge);
    EXPECT_FLOAT_EQ(stamina_gauge->fill_amount(), c.stamina_gauge);
    horse->Stamina = 1;  // a flask
    float z0 = z();
    frames(60);
    EXPECT_NEAR(z() - z0, c.speed, 0.1f) << "one second at the button's speed, whatever the gauges";
    EXPECT_FLOAT_EQ(stamina_gauge->fill_amount(), c.stamina_gauge);
  }
}

TEST_F(HorseTest, TurnButtonsStepTheYawEachFrameAndCancelTogether) {
  start_race();
  // Two degrees a frame: ten frames to the left give -20, ten with both flags up add nothing, and
  // five to the right alone bring it back by 10 to -10.
  horse->Rot_Y = 2;
  horse->LeftTurnTrue();
  frames(10);
  EXPECT_NEAR(yaw(), -20, 0.01f);
  horse->RightTurnTrue();
  frames(10);
  EXPECT_NEAR(yaw(), -20, 0.01f);
  horse->LeftTurnFalse();
  frames(5);
  EXPECT_NEAR(yaw(), -10, 0.01f);
  Vec3 e = player->transform().euler_angles();
  // Turning must leave pitch and roll at zero. The remainder makes a reading of 360 count as 0.
  EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-3f);
  EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 1e-3f);
}

// ---- the slow-motion jump ----

TEST_F(HorseTest, SlowMotionJumpLastsOneGameSecondAtHalfSpeed) {
  start_race();
  frames(1);
  // One game second at scale 0.5 is 120 frames. The checks below fall at 116 frames, with the jump
  // still on, and at 122, when it must have ended and put the time scale back to 1.
  horse->Jump();
  EXPECT_EQ(eng.time_scale(), 0.5f);
  EXPECT_TRUE(horse->jumpState);
  EXPECT_FALSE(hoofs->active_self());
  EXPECT_EQ(anim->current_state(), "Jump");
  frames(1);
  EXPECT_FALSE(anim->get_bool("walk"));
  frames(115);  // just under two real seconds
  EXPECT_TRUE(horse->jumpState);
  frames(6);
  EXPECT_FALSE(horse->jumpState);
  EXPECT_EQ(eng.time_scale(), 1);
}

TEST_F(HorseTest, PausingInsideTheJumpThenResumingRunsTheRestAtNormalSpeed) {
  start_race();
  frames(1);
  horse->Jump();
  frames(30);  // a quarter of a game second
  eng.set_time_scale(0);
  frames(120);
  EXPECT_TRUE(horse->jumpState);
  // Resuming sets the scale to 1 and the jump does not bring the slow motion back. At 0.5 the
  // remaining 0.75 seconds would take 90 frames, so ending within 50 proves it.
  eng.set_time_scale(1);  // resume
  frames(40);             // three quarters of a second are left: 45 frames
  EXPECT_TRUE(horse->jumpState);
  frames(10);
  EXPECT_FALSE(horse->jumpState);
  EXPECT_EQ(eng.time_scale(), 1);
}

// ---- swipes ----

struct SwipeCase {
  // Shown in the trace when a case fails; the points are in pixels with y growing upwards, and
  // both flags false means the swipe must steer nothing.
  const char* name;
  Vec2 from, to;
  bool left, right;
};

TEST_F(HorseTest, SwipeRules) {
  // The cases sit in pairs on each side of a limit. The start height must be over 250, whatever
  // the length; the length must be over 20 pixels; the slope must be under 30 degrees. Going 173.2
  // across and 100 up is exactly 30 degrees and fails, while 174 across and 99 up is about 29.6
  // and passes.
  const SwipeCase cases[] = {
      {"left", {700, 400}, {500, 400}, true, false},
      {"right", {500, 400}, {700, 420}, false, true},
      {"up steers nothing", {600, 300}, {600, 600}, false, false},
      {"starts in the button strip", {300, 250}, {900, 250}, false, false},
      {"just above the strip", {300, 251}, {900, 251}, false, true},
      {"starts low, however long", {100, 10}, {1200, 12}, false, false},
      {"twenty pixels is too short", {600, 400}, {580, 400}, false, false},
      {"twenty-one pixels is enough", {600, 400}, {579, 400}, true, false},
      {"exactly thirty degrees matches nothing", {600, 400}, {600 + 100 * std::sqrt(3.0f), 500}, false, false},
      {"a little flatter is right", {600, 400}, {774, 499}, false, true},
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set afresh for each case, so that no result leans on what the case before it left behind.
    horse->LeftMove = horse->RightMove = false;
    swipes->allowSwipe = true;
    swipe(c.from, c.to);
    EXPECT_EQ(horse->LeftMove, c.left);
    EXPECT_EQ(horse->RightMove, c.right);
    // Waiting past the 60 frames of a stop timer also protects the next case, whose flags a
    // leftover timer could clear too early.
    frames(70);  // every stop timer has run out
    EXPECT_FALSE(horse->LeftMove || horse->RightMove);
  }
}

TEST_F(HorseTest, NoSwipesWhileNotAllowed) {
  swipes->allowSwipe = false;
  // Long, flat and high enough to count as a left swipe, so only allowSwipe can be holding it
  // back.
  swipe({700, 400}, {400, 400});
  EXPECT_FALSE(horse->LeftMove);
}

TEST_F(HorseTest, LeftThenRightWithinASecondGoesStraightUntilTheFirstTimerEnds) {
  start_race();
  swipes->allowSwipe = true;
  frames(1);
  swipe({700, 400}, {400, 400});
  frames(5);
  EXPECT_LT(yaw(), 0);
  swipe({400, 400}, {700, 400});
  // The second swipe does not clear the first one's flag. Both stay up, and as with the turn
  // buttons the two steps cancel.
  EXPECT_TRUE(horse->LeftMove && horse->RightMove);
  float yaw1 = yaw();
  frames(20);
  EXPECT_NEAR(yaw(), yaw1, 1e-3f);  // straight on
  // Counted from the end of the left swipe this is 5 + 3 + 20 + 34 = 62 frames, but from the end
  // of the right one only 54. The first timer therefore clears both flags, not just its own.
  frames(34);  // one second after the left swipe, while the right one's timer still runs
  EXPECT_FALSE(horse->LeftMove || horse->RightMove);
}

TEST_F(HorseTest, AnUpSwipeEndsAHeldTurnAfterASecond) {
  swipes->allowSwipe = true;
  horse->LeftTurnTrue();
  // The up swipe steers nothing, yet it starts a stop timer, and that timer lowers the flag the
  // button raised. The flag still stands 57 frames after the swipe and is gone by 60.
  swipe({600, 300}, {600, 600});
  EXPECT_TRUE(horse->LeftMove);
  frames(57);
  EXPECT_TRUE(horse->LeftMove);
  frames(3);
  EXPECT_FALSE(horse->LeftMove);
}

TEST_F(HorseTest, MouseReaderWhenNotOnMobile) {
  swipes->allowSwipe = true;
  swipes->mobileControls = false;
  eng.input().feed_mouse_button(0, true, {800, 400});
  frames(1);
  eng.input().feed_mouse_button(0, false, {790, 400});  // short, but the mouse has no minimum
  frames(1);
  EXPECT_TRUE(horse->LeftMove);
  // currentSwipe ends up as a direction of length one: ten pixels to the left become -1, not -10.
  EXPECT_NEAR(swipes->currentSwipe.x, -1, 1e-5f);
}

TEST_F(HorseTest, MovementByNameStartsATimerForAnyName) {
  swipes->Movement("Right");
  EXPECT_TRUE(horse->RightMove);
  frames(30);
  // A name that steers nothing is accepted, and it does not put off the stop already under way:
  // the flag is down 61 frames after the first call, whereas a second counted from this one would
  // run to frame 90.
  swipes->Movement("Sideways");
  frames(31);
  EXPECT_FALSE(horse->RightMove);
}

// ---- the jump button ----

TEST_F(HorseTest, HoldingJumpReArmsEverySecondAndKeepsTheMotorJumping) {
  start_race();
  eng.input().feed_virtual_button("Jump", true);
  // Counts the moments alwJump goes from false to true, so a window that stays open for many
  // frames counts once. In 2.5 seconds windows open at the start and after about one and two
  // seconds, which makes three.
  int windows = 0;
  bool was = false;
  for (int i = 0; i < 150; ++i) {  // 2.5 seconds
    frames(1);
    if (jumper->alwJump && !was) ++windows;
    was = jumper->alwJump;
    // Checked in every frame, including those between two windows: the motor follows the held
    // button and not alwJump.
    EXPECT_TRUE(motor->input_jump);
  }
  EXPECT_EQ(windows, 3);
  EXPECT_EQ(anim->current_state(), "Jump");
  EXPECT_TRUE(horse->jumpState);
  eng.input().feed_virtual_button("Jump", false);
  frames(1);
  EXPECT_FALSE(motor->input_jump);
}

TEST_F(HorseTest, TheMotorLiftsTheHorseOffTheGroundAndBringsItBack) {
  float y0 = player->transform().position().y;
  eng.input().feed_virtual_button("Jump", true);
  frames(2);
  eng.input().feed_virtual_button("Jump", false);
  float top = y0;
  for (int i = 0; i < 90; ++i) {
    frames(1);
    // The peak is tracked frame by frame, because after 90 frames the horse is already back on the
    // ground and its final height says nothing about the jump.
    top = std::max(top, player->transform().position().y);
  }
  EXPECT_GT(top, y0 + 0.5f);
  EXPECT_NEAR(player->transform().position().y, y0, 0.05f);
  EXPECT_TRUE(motor->grounded);
}

TEST_F(HorseTest, FirstJumpOfTheRunLeavesTheHoofsSilent) {
  hoofs->set_active(true);
  eng.input().feed_virtual_button("Jump", true);
  frames(1);
  eng.input().feed_virtual_button("Jump", false);
  EXPECT_FALSE(hoofs->active_self());
  // Long enough for the one-second window to close. Window and jump are both over, yet nothing has
  // switched the hoofs on again.
  frames(70);
  EXPECT_FALSE(jumper->alwJump);
  EXPECT_FALSE(horse->jumpState);
  EXPECT_FALSE(hoofs->active_self());
}

TEST_F(HorseTest, FrozenOrPausedTheJumpButtonDoesNothing) {
  status->freeze = true;
  // Set to something other than zero, so the check below shows that freezing clears the direction
  // and does not merely leave it alone.
  motor->input_move_direction = {1, 0, 0};
  eng.input().feed_virtual_button("Jump", true);
  frames(2);
  EXPECT_FALSE(jumper->alwJump);
  EXPECT_EQ(motor->input_move_direction, Vec3{});
  EXPECT_FALSE(motor->input_jump);

  status->freeze = false;
  eng.set_time_scale(0);
  frames(2);
  EXPECT_FALSE(jumper->alwJump);
  eng.set_time_scale(1);
  // The button has been held all along, so the first frame at normal time scale opens the window
  // without a new press.
  frames(1);
  EXPECT_TRUE(jumper->alwJump);
}

// A touch-controls package that holds "Jump" whatever Input says.
class HeldJump : public pf::TouchControls {
 public:
  bool button(std::string_view name) const override { return name == "Jump"; }
  // Only the held state answers yes, so a window that opens with this package in place cannot come
  // from a press or release event.
  bool button_down(std::string_view) const override { return false; }
  bool button_up(std::string_view) const override { return false; }
  pf::Vec2 joystick() const override { return {}; }
  void press(std::string_view, bool) override {}
  void move_stick(pf::Vec2) override {}
};

TEST_F(HorseTest, TheJumpButtonIsAskedOfTheTouchControlsPackage) {
  eng.packages().install<pf::TouchControls>(std::make_unique<HeldJump>());
  frames(1);
  EXPECT_TRUE(jumper->alwJump);
  EXPECT_TRUE(motor->input_jump);
  // The engine's own input never saw the button, which leaves the installed package as the only
  // source of the jump.
  EXPECT_FALSE(eng.input().virtual_button("Jump"));
}

TEST_F(HorseTest, MainModelFallsBackToTheStatusComponents) {
  pf::Engine e2;
  auto& p = e2.create_object("P");
  auto& m = e2.create_object("M");
  // Only the status component is given a model; the controller's own mainModel is left unset and
  // gets filled in by the first frame.
  p.add<pf::CharacterStatus>().main_model = &m;
  auto& pic = p.add<PlayerInputControllerC>();
  e2.frame(kFrame);
  EXPECT_EQ(pic.mainModel.get(), &m);
}

TEST_F(HorseTest, DestinationTriggerSwitchesItselfOff) {
  auto& dest = eng.create_object("Destination");
  // The box spans z 2.5 to 3.5. After 30 frames the horse is near z = 5, past it; 160 frames more
  // take it to about 31.7, past the second box at 29.5 to 30.5. The two boxes are alike, but only
  // this object goes inactive.
  dest.transform().set_position({0, 1, 3});
  auto& box = dest.add<pf::BoxCollider>();
  box.size = {4, 4, 1};
  box.is_trigger = true;
  auto& other = eng.create_object("Trigger2");
  other.transform().set_position({0, 1, 30});
  auto& box2 = other.add<pf::BoxCollider>();
  box2.size = {4, 4, 1};
  box2.is_trigger = true;
  start_race();
  frames(30);  // half a second at 10 units a second: through the destination
  EXPECT_FALSE(dest.active_self());
  frames(160);  // the second trigger changes nothing of its own
  EXPECT_TRUE(other.active_self());
}

}  // namespace
