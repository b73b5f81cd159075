// The autopilot on the trial tracks: it rides a bike past its rivals and round a hurdle, a
// horse past its rivals and over a log, through the player's inputs only, and lets go of
// everything when switched off.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/autopilot.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct AutopilotTest : ::testing::Test {
  pf::Engine eng;
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) eng.frame(kFrame);
  }
  pf::GameObject& player() { return *eng.find_with_tag("Player"); }
  float best_rival_z() {
    float z = -1e9f;
    for (pf::GameObject* e : eng.find_all_with_tag("Enemy")) z = std::max(z, e->transform().position().z);
    return z;
  }
};

TEST_F(AutopilotTest, RidesTheBikePastItsRivalsAndRoundTheHurdle) {
  eng.start("BikeTrial");
  Autopilot::switch_on(eng);
  seconds(0.9f);  // the controls come on at one second: nothing is ridden before
  EXPECT_FALSE(eng.input().key("Up"));
  seconds(8.1f);
  EXPECT_GT(player().transform().position().z, best_rival_z() + 10);
  seconds(5);  // the hurdle stands across the left half at z 220
  EXPECT_GT(player().transform().position().z, 240);
  auto* bike = player().get<pf::MotorbikeController>();
  EXPECT_GT(bike->forward_speed, 20);

  Autopilot::switch_off(eng);
  seconds(0.1f);
  EXPECT_FALSE(eng.input().key("Up"));
  EXPECT_FALSE(eng.input().key("Left") || eng.input().key("Right"));
}

TEST_F(AutopilotTest, RidesTheHorsePastItsRivalsAndJumpsAFence) {
  eng.start("HorseTrial");
  // A fence across the whole track, as tall as the race's tallest rail, in the way of
  // whichever lane it takes.
  auto& log = eng.create_object("Fence");
  log.transform().set_position({0, 0.7f, 70});
  log.add<pf::BoxCollider>().size = {13, 1.4f, 0.6f};
  Autopilot::switch_on(eng);
  seconds(8);
  auto* ap = eng.find(Autopilot::kObjectName)->get<Autopilot>();
  EXPECT_GE(ap->jumps, 1);
  EXPECT_GT(player().transform().position().z, 80);
  EXPECT_GT(player().transform().position().z, best_rival_z() + 10);
  auto* horse = player().get<HorseControll>();
  EXPECT_TRUE(horse->SpeedPressed);

  Autopilot::switch_off(eng);
  seconds(0.1f);
  EXPECT_FALSE(horse->SpeedPressed);
  EXPECT_FALSE(horse->LeftMove || horse->RightMove);
  EXPECT_FALSE(eng.input().virtual_button("Jump"));
}

TEST_F(AutopilotTest, BeforeTheStartSignalItTouchesNothing) {
  eng.start("HorseTrial");
  Autopilot::switch_on(eng);
  seconds(0.5f);  // the trial's start signal comes at one second
  auto* horse = player().get<HorseControll>();
  EXPECT_FALSE(horse->SpeedPressed);
  EXPECT_FALSE(eng.input().virtual_button("Jump"));
}

}  // namespace
