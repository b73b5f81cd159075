// The ride effects: a hit's shake dies away within its bound, the view widens with speed and
// more on a sprint, dust rises only while moving and in the ground's colour, and a bike ridden
// into a wall shakes the camera in the window's touches only, leaving the camera's object
// exactly where a camera without the effects would be.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/ride_effects.h"

namespace {

using pf::Vec3;

constexpr float kFrame = 1.0f / 60;

TEST(RideEffects, AHitsShakeDiesAwayWithinItsBound) {
  for (float strength : {0.05f, 0.2f, ride_fx::kMaxShake}) {
    SCOPED_TRACE(strength);
    EXPECT_FLOAT_EQ(ride_fx::shake_amplitude(strength, 0), strength);
    float last = strength;
    bool moved = false;
    for (float t = 0; t < ride_fx::kShakeTime + 0.2f; t += 0.005f) {
      const float a = ride_fx::shake_amplitude(strength, t);
      EXPECT_LE(a, last) << "never grows again, at " << t;
      const Vec3 off = ride_fx::shake_offset(strength, t);
      EXPECT_LE(off.length(), a + 1e-6f) << "within the amplitude, at " << t;
      EXPECT_EQ(off.z, 0) << "never towards or away from what it looks at";
      moved = moved || off.length() > strength * 0.2f;
      last = a;
    }
    EXPECT_TRUE(moved) << "it does shake";
    EXPECT_EQ(ride_fx::shake_offset(strength, ride_fx::kShakeTime), Vec3{}) << "gone after its time";
    EXPECT_EQ(ride_fx::shake_offset(strength, 5), Vec3{});
  }
  // A brush gives none; harder hits more, up to the most there is.
  const struct {
    float into, want;
  } hits[] = {{0, 0}, {ride_fx::kLeastHit - 0.1f, 0}, {7, ride_fx::kMaxShake / 2}, {14, ride_fx::kMaxShake},
              {40, ride_fx::kMaxShake}, {-10, 0}};
  for (const auto& h : hits) EXPECT_FLOAT_EQ(ride_fx::hit_strength(h.into), h.want) << h.into << " into it";
}

TEST(RideEffects, TheViewWidensWithSpeedAndMoreOnASprint) {
  const struct {
    float share;
    bool sprint;
    float view, lines;
  } cases[] = {
      {0, false, 0, 0},
      {0.4f, false, 0, 0},
      {0.7f, false, ride_fx::kWiderAtSpeed / 2, 0},
      {0.8f, false, ride_fx::kWiderAtSpeed * 0.741f, 0},
      {0.9f, false, ride_fx::kWiderAtSpeed * 0.926f, 0.5f},
      {1, false, ride_fx::kWiderAtSpeed, 1},
      {1.6f, false, ride_fx::kWiderAtSpeed, 1},
      {0, true, ride_fx::kWiderOnSprint, 0.8f},
      {1, true, ride_fx::kWiderAtSpeed + ride_fx::kWiderOnSprint, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.share) + (c.sprint ? " sprinting" : ""));
    EXPECT_NEAR(ride_fx::wider_view(c.share, c.sprint), c.view, 0.01f);
    EXPECT_NEAR(ride_fx::speed_lines(c.share, c.sprint), c.lines, 0.01f);
  }
  // Smooth on the way: never narrower at a higher speed, no step bigger than a sliver.
  float last = 0;
  for (float s = 0; s <= 1.2f; s += 0.01f) {
    const float v = ride_fx::wider_view(s, false);
    EXPECT_GE(v, last);
    EXPECT_LT(v - last, 0.3f);
    last = v;
  }
}

// A bike on open ground in an engine of its own, ridden by its controls, with the race
// camera following it and, in the world `with_effects`, its ride effects; a wall stands
// `wall_at` ahead when given.
struct Ride {
  pf::Engine eng;
  pf::GameObject* bike = nullptr;
  pf::MotorbikeControls* pad = nullptr;
  pf::Camera* camera = nullptr;
  pf::ParticleEmitter* dust = nullptr;
  pf::ParticleEmitter* sparks = nullptr;
  RideEffects* fx = nullptr;

  Ride(bool with_effects, float wall_at, const std::string& scenery = "city") {
    RunState::of(eng).name = scenery;
    auto& ground = eng.create_object("Ground");
    ground.transform().set_position({0, -0.5f, 100});
    ground.add<pf::BoxCollider>().size = {60, 1, 400};
    if (wall_at > 0) {
      auto& wall = eng.create_object("Wall");
      wall.transform().set_position({0, 1.5f, wall_at});
      wall.add<pf::BoxCollider>().size = {60, 3, 1};
    }
    pad = &eng.create_object("Pad").add<pf::MotorbikeControls>();
    bike = &eng.create_object("Bike");
    auto& cc = bike->add<pf::CharacterController>();
    cc.radius = 0.45f;
    cc.height = 1.4f;
    cc.center = {0, 1.05f, 0};
    bike->add<pf::MotorbikeController>().controls = pad;
    auto& cam_obj = eng.create_object("MainCam");
    camera = &cam_obj.add<pf::Camera>();
    cam_obj.add<pf::MotorbikeFollowCamera>().target = bike;
    if (with_effects) {
      fx = &bike->add<RideEffects>();
      fx->camera = camera;
      dust = &eng.create_object("WheelDust", bike).add<pf::ParticleEmitter>();
      dust->rate = 0;
      sparks = &eng.create_object("HitSparks", bike).add<pf::ParticleEmitter>();
      sparks->rate = 0;
      fx->dust = {dust};
      fx->knocks = {sparks};
    }
    eng.frame(kFrame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
};

TEST(RideEffects, DustRisesOnlyWhileMovingInTheGroundsColour) {
  EXPECT_EQ(ride_fx::dust_rate(0), 0);
  EXPECT_EQ(ride_fx::dust_rate(ride_fx::kStill - 0.01f), 0);
  EXPECT_GT(ride_fx::dust_rate(5), 0);
  EXPECT_GT(ride_fx::dust_rate(26), ride_fx::dust_rate(5)) << "more at speed";
  // Each ground its own dust: grey off the road, yellow sand, white snow, brown earth.
  const pf::Color road = ride_fx::ground_dust("city"), sand = ride_fx::ground_dust("sand"),
                  snow = ride_fx::ground_dust("snow"), jungle = ride_fx::ground_dust("jungle");
  EXPECT_NEAR(road.r, road.b, 0.05f) << "grey";
  EXPECT_GT(sand.r, sand.b + 0.2f) << "yellow";
  EXPECT_GT(std::min({snow.r, snow.g, snow.b}), 0.8f) << "white";
  EXPECT_GT(snow.b, snow.r) << "in the blue of a shadow on snow";
  EXPECT_GT(jungle.r, jungle.b + 0.15f);
  EXPECT_LT(jungle.r, sand.r) << "earth is darker than sand";
  EXPECT_EQ(ride_fx::ground_dust("somewhere else"), road);

  for (const char* scenery : {"city", "sand", "snow"}) {
    SCOPED_TRACE(scenery);
    Ride r(true, 0, scenery);
    r.frames(30);
    EXPECT_EQ(r.dust->rate, 0) << "standing at the start";
    r.pad->PressAccelerate();
    r.frames(120);
    EXPECT_GT(r.fx->speed, 10);
    EXPECT_GT(r.dust->rate, ride_fx::dust_rate(5));
    EXPECT_EQ(r.dust->color, ride_fx::ground_dust(scenery));
    r.pad->ReleaseAccelerate();
    r.pad->PressBrake();  // held on from a standstill it would back up
    r.frames(60);
    r.pad->ReleaseBrake();
    r.frames(60);
    EXPECT_LT(r.fx->speed, ride_fx::kStill);
    EXPECT_EQ(r.dust->rate, 0) << "stopped again";
  }
}

TEST(RideEffects, AHitShakesOnlyWhatTheWindowDraws) {
  // The same ride into a wall with and without the effects, frame by frame.
  Ride plain(false, 40), fx(true, 40);
  plain.pad->PressAccelerate();
  fx.pad->PressAccelerate();
  bool shook = false, widened = false;
  for (int i = 0; i < 300; ++i) {
    plain.frames(1);
    fx.frames(1);
    const pf::Transform &a = plain.camera->object().transform(), &b = fx.camera->object().transform();
    ASSERT_EQ(a.position(), b.position()) << "frame " << i;
    ASSERT_EQ(a.rotation(), b.rotation()) << "frame " << i;
    ASSERT_EQ(plain.bike->transform().position(), fx.bike->transform().position()) << "frame " << i;
    EXPECT_EQ(fx.camera->field_of_view, plain.camera->field_of_view);
    shook = shook || fx.camera->shake.length() > 0.02f;
    widened = widened || fx.camera->wider_view > 1;
    EXPECT_LE(fx.camera->shake.length(), ride_fx::kMaxShake);
  }
  EXPECT_TRUE(widened) << "at speed";
  EXPECT_TRUE(shook) << "it hit the wall";
  EXPECT_GT(fx.fx->shake_strength, ride_fx::kMaxShake / 3);
  EXPECT_GT(fx.sparks->pending_burst(), 0) << "sparks off the wall, for the window";
  EXPECT_EQ(fx.camera->shake, Vec3{}) << "long over by now";

  // The camera no longer following the bike is left as it was before.
  fx.camera->object().get<pf::MotorbikeFollowCamera>()->target = nullptr;
  fx.frames(1);
  EXPECT_EQ(fx.camera->wider_view, 0);
  EXPECT_EQ(fx.camera->speed_lines, 0);
}

}  // namespace
