// The touch-controls stand-in (virtual buttons held by a finger, the on-screen joystick) and
// the action kit's status, rider animation and damage record.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/touch_controls.h"
#include "platform/ui/ui.h"

namespace {

using pf::Vec2;

constexpr float kFrame = 1.0f / 60;

// SetUp makes the canvas before a test body runs, because button() hands it over as the parent of
// what it creates.
struct TouchTest : ::testing::Test {
  pf::Engine eng;
  pf::GameObject* canvas = nullptr;
  void SetUp() override {
    canvas = &eng.create_object("Controls");
    canvas->add<pf::Canvas>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // The object's name doubles as the virtual button's name, so the string given here is the one to
  // ask virtual_button() for. Callers place buttons 150 apart against a size of 120, so their
  // areas do not overlap.
  pf::GameObject& button(const char* name, Vec2 at) {
    auto& o = eng.create_object(name, canvas);
    o.transform().set_position({at.x, at.y, 0});
    o.add<pf::Button>().size = {120, 120};
    o.add<pf::TouchButton>().button_name = name;
    return o;
  }
};

TEST_F(TouchTest, HoldingTheOnScreenButtonHoldsTheVirtualButtonOfItsName) {
  button("Jump", {1150, 150});
  button("Fire3", {1000, 150});
  frames(1);
  eng.input().feed_touch(0, pf::TouchPhase::began, {1150, 150});
  frames(2);
  EXPECT_TRUE(eng.input().virtual_button("Jump"));
  EXPECT_FALSE(eng.input().virtual_button("Fire3"));
  eng.input().feed_touch(0, pf::TouchPhase::ended, {1150, 150});
  frames(2);
  EXPECT_FALSE(eng.input().virtual_button("Jump"));
}

TEST_F(TouchTest, AHiddenButtonLetsGo) {
  auto& jump = button("Jump", {1150, 150});
  frames(1);
  eng.input().feed_touch(0, pf::TouchPhase::began, {1150, 150});
  frames(2);
  ASSERT_TRUE(eng.input().virtual_button("Jump"));
  // No ended event is fed, so the finger is still down. The release has to come from hiding the
  // object.
  jump.set_active(false);
  frames(2);
  EXPECT_FALSE(eng.input().virtual_button("Jump"));
}

TEST_F(TouchTest, JoystickFollowsTheFingerThatLandedOnIt) {
  auto& base = eng.create_object("Joystick", canvas);
  base.transform().set_position({200, 200, 0});
  base.add<pf::Image>().size = {200, 200};
  auto& knob_obj = eng.create_object("Knob", &base);
  auto& knob = knob_obj.add<pf::Image>();
  auto& stick = base.add<pf::TouchJoystick>();
  // The radius is the scale of the stick: the finger's offset from the base divided by 80 gives
  // the joystick value.
  stick.radius = 80;
  stick.knob = &knob;
  frames(1);

  // A touch elsewhere does not take the stick.
  eng.input().feed_touch(0, pf::TouchPhase::began, {900, 400});
  frames(1);
  eng.input().feed_touch(0, pf::TouchPhase::moved, {950, 400});
  frames(1);
  EXPECT_EQ(eng.input().joystick(), (Vec2{0, 0}));
  // Lift this finger before the next one lands, so that what follows can be put down to finger 1
  // alone.
  eng.input().feed_touch(0, pf::TouchPhase::ended, {950, 400});
  frames(1);

  eng.input().feed_touch(1, pf::TouchPhase::began, {200, 200});
  frames(1);
  // 40 right of the base at x 200 is 40 / 80 = 0.5 on the stick, and the knob follows the finger
  // to x 240.
  eng.input().feed_touch(1, pf::TouchPhase::moved, {240, 200});
  frames(1);
  EXPECT_NEAR(eng.input().joystick().x, 0.5f, 1e-5f);
  EXPECT_NEAR(knob_obj.transform().position().x, 240, 1e-3f);
  eng.input().feed_touch(1, pf::TouchPhase::moved, {200, 500});  // far beyond the radius
  frames(1);
  // The finger is 300 above the base, which would be 3.75 radii; the value is held at 1. The
  // "Vertical" axis reads the same stick, so game code can use either.
  EXPECT_NEAR(eng.input().joystick().y, 1, 1e-5f);
  EXPECT_NEAR(eng.input().axis("Vertical"), 1, 1e-5f);
  eng.input().feed_touch(1, pf::TouchPhase::ended, {200, 500});
  frames(1);
  EXPECT_EQ(eng.input().joystick(), (Vec2{0, 0}));
  EXPECT_NEAR(knob_obj.transform().position().y, 200, 1e-3f);
}

TEST(ActionKit, DamageKillsAndFreezesAndReviveRestores) {
  pf::Engine eng;
  auto& status = eng.create_object("Rider").add<pf::CharacterStatus>();
  // Mana is set by hand so that the check after revive() shows it being refilled, not merely left
  // alone.
  status.mana = 10;
  status.on_damage(30);
  EXPECT_EQ(status.health, 70);
  status.on_damage(-5);  // healing is not damage
  EXPECT_EQ(status.health, 70);
  // More than the 70 left: health stops at 0 instead of going negative, and dead and freeze are
  // set together.
  status.on_damage(500);
  EXPECT_EQ(status.health, 0);
  EXPECT_TRUE(status.dead);
  EXPECT_TRUE(status.freeze);
  status.revive();
  EXPECT_EQ(status.health, status.max_health);
  EXPECT_EQ(status.mana, status.max_mana);
  EXPECT_FALSE(status.dead || status.freeze);
}

TEST(ActionKit, RiderAnimationPlaysOnItsAnimatorOrTheModelsBelow) {
  pf::Engine eng;
  auto& rider = eng.create_object("Rider");
  auto& anim = rider.add<pf::RiderAnimation>();
  // With no Animator on the rider or below it, the call reports false. That early failure must not
  // stick, since the same component has to find the Animator added to the child afterwards.
  EXPECT_FALSE(anim.play_attack("Hit1"));
  auto& model = eng.create_object("Model", &rider);
  auto& animator = model.add<pf::Animator>();
  EXPECT_TRUE(anim.play_attack("Hit1"));
  EXPECT_EQ(animator.current_state(), "Hit1");
  EXPECT_EQ(anim.attack_state, "Hit1");
}

TEST(ActionKit, DamageRecordKeepsWhatTheAttackerHandedOver) {
  pf::Engine eng;
  auto& by = eng.create_object("Player");
  auto& rec = eng.create_object("Slash").add<pf::DamageRecord>();
  EXPECT_FALSE(rec.set);
  rec.set_attacker(12, 5, "Player", &by);
  EXPECT_TRUE(rec.set);
  EXPECT_EQ(rec.damage, 12);
  EXPECT_EQ(rec.magic_damage, 5);
  EXPECT_EQ(rec.shooter_tag, "Player");
  EXPECT_EQ(rec.shooter.get(), &by);
}

TEST(ActionKit, MotorWithoutControlIgnoresInputsButFalls) {
  pf::Engine eng;
  auto& ground = eng.create_object("Ground");
  // A box 1 high centred at y -0.5 has its top at y 0, which is the height the rider is expected
  // to land at.
  ground.transform().set_position({0, -0.5f, 0});
  ground.add<pf::BoxCollider>().size = {50, 1, 50};
  auto& p = eng.create_object("Rider");
  p.transform().set_position({0, 3, 0});
  p.add<pf::CharacterController>().center = {0, 1, 0};
  auto& motor = p.add<pf::CharacterMotor>();
  // Both inputs are set while control is off, so any sideways drift in the fall would mean the
  // motor had read them.
  motor.can_control = false;
  motor.input_move_direction = {1, 0, 0};
  motor.input_jump = true;
  // 120 frames of 1/60 s are two seconds, enough to fall 3 units and settle.
  for (int i = 0; i < 120; ++i) eng.frame(kFrame);
  EXPECT_NEAR(p.transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(p.transform().position().y, 0, 0.05f);
  EXPECT_TRUE(motor.grounded);
  motor.can_control = true;
  motor.input_jump = false;
  for (int i = 0; i < 60; ++i) eng.frame(kFrame);
  // The move direction from above is still set. 60 frames are one second, so the distance covered
  // is numerically the speed; the 0.2 leaves room for frames spent below full speed.
  EXPECT_NEAR(p.transform().position().x, motor.max_speed, 0.2f);
}

}  // namespace
