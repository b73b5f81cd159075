// The motorbike stand-in: every way of pressing the throttle, top speed above the opponents',
// brakes and the speed value, steering with lean, rolling wheels, a ramp to fly off, a slope to
// ride down, walls and hurdles that stop it, grazes that slide it along a wall, a hurdle's
// pocket by the kerb that never holds it, the stall count; and both follow cameras: behind, smooth, never
// inside a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"

namespace {

using pf::Vec3;

// Every test advances by this fixed step, so 60 frames stand for one second.
constexpr float kFrame = 1.0f / 60;

// The position is the box's centre: the ground at y -0.5 with height 1 has its top at y = 0, the
// level that the height checks below measure from.
pf::GameObject& box(pf::Engine& e, const std::string& name, Vec3 at, Vec3 size, Vec3 euler = {}) {
  auto& o = e.create_object(name);
  o.transform().set_position(at);
  o.transform().set_euler_angles(euler);
  o.add<pf::BoxCollider>().size = size;
  return o;
}

// A bare bike in an engine of its own: its mover as the player's bikes have it, no controls
// canvas (the keys ride it).
pf::MotorbikeController& bike_in(pf::Engine& e) {
  auto& b = e.create_object("Bike");
  auto& cc = b.add<pf::CharacterController>();
  cc.radius = 0.45f;
  cc.height = 1.4f;
  cc.center = {0, 1.05f, 0};
  return b.add<pf::MotorbikeController>();
}

struct BikeTest : ::testing::Test {
  pf::Engine eng;
  pf::GameObject* bike = nullptr;
  pf::GameObject* body = nullptr;
  pf::GameObject* wheel = nullptr;
  pf::MotorbikeController* pkg = nullptr;
  pf::MotorbikeControls* pad = nullptr;

  void SetUp() override {
    // The ground reaches from z = -100 to z = 300 and 30 to either side, which leaves room for the
    // long rides.
    box(eng, "Ground", {0, -0.5f, 100}, {60, 1, 400});
    bike = &eng.create_object("Bike");
    auto& cc = bike->add<pf::CharacterController>();
    cc.radius = 0.45f;
    cc.height = 1.4f;
    // With height 1.4 centred on 1.05, the collision shape spans 0.35 to 1.75 above the bike's
    // origin. An obstacle must reach into that span to block it, as the 0.9 high hurdle does.
    cc.center = {0, 1.05f, 0};
    body = &eng.create_object("Body", bike);
    wheel = &eng.create_object("FrontWheel", body);
    wheel->transform().set_local_position({0, 0.42f, 0.75f});
    auto& canvas = eng.create_object("BikePadCanvas");
    pad = &canvas.add<pf::MotorbikeControls>();
    pkg = &bike->add<pf::MotorbikeController>();
    pkg->lean_pivot = body;
    pkg->wheels = {wheel};
    pkg->controls = pad;
    // One frame runs once everything is wired, so each test starts from a bike that has already
    // been updated.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  Vec3 pos() const { return bike->transform().position(); }
  // Full throttle for `seconds`, returning the highest ground height seen.
  float ride(float seconds) {
    // The throttle is still held when this returns. Tests that go on to brake release it
    // themselves, and the speed value test relies on it staying down.
    pad->PressAccelerate();
    float top = pos().y;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      frames(1);
      top = std::max(top, pos().y);
    }
    return top;
  }
};

// ---- throttle and brakes ----

struct ThrottleCase {
  const char* name;
  // Both the engine and the pad are passed because keys and the controller axis are fed through
  // the engine's input, while the on-screen button is a call on the controls.
  std::function<void(pf::Engine&, pf::MotorbikeControls&)> press;
};

TEST_F(BikeTest, EveryThrottleAcceleratesTheBikeAlongItsHeading) {
  const ThrottleCase cases[] = {
      {"on-screen button", [](pf::Engine&, pf::MotorbikeControls& c) { c.PressAccelerate(); }},
      {"up arrow", [](pf::Engine& e, pf::MotorbikeControls&) { e.input().feed_key("Up", true); }},
      {"W", [](pf::Engine& e, pf::MotorbikeControls&) { e.input().feed_key("W", true); }},
      {"controller trigger", [](pf::Engine& e, pf::MotorbikeControls&) { e.input().feed_axis("Accelerate", 1); }},
  };
  for (const ThrottleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases share one bike, and none of them lets go of its throttle. Input, pad and position are
    // all put back here, so that a later case cannot pass on an earlier one's press.
    eng.input().reset();
    pad->on_disable();
    pkg->place({0, 0, 0}, 0);
    c.press(eng, *pad);
    frames(60);
    EXPECT_GT(pkg->forward_speed, 5);
    EXPECT_GT(pos().z, 2);
    // The bike was placed with yaw 0, which faces +z, so any sideways drift would show in x.
    EXPECT_NEAR(pos().x, 0, 1e-3f);
    EXPECT_GT(pkg->accel_input, 0.99f);
  }
}

TEST_F(BikeTest, AHiddenControlsCanvasRidesNothingNotEvenByKeys) {
  pad->object().set_active(false);
  // The key is fed once and stays down. When the canvas is shown again, the same press moves the
  // bike without being fed anew.
  eng.input().feed_key("Up", true);
  frames(60);
  EXPECT_NEAR(pos().z, 0, 1e-4f);
  pad->object().set_active(true);
  frames(60);
  EXPECT_GT(pos().z, 2);
}

TEST_F(BikeTest, TopSpeedIsWellAboveTheOpponentsAndNeverExceeded) {
  float best = 0;
  pad->PressAccelerate();
  for (int i = 0; i < 600; ++i) {
    frames(1);
    best = std::max(best, pkg->forward_speed);
  }
  EXPECT_GT(best, 24);
  EXPECT_LE(best, pkg->top_speed + 1e-3f);
}

TEST_F(BikeTest, BrakeStopsThenBacksUpSlowly) {
  ride(3);
  pad->ReleaseAccelerate();
  pad->PressBrake();
  int frames_to_stop = 0;
  // The cap of 600 frames keeps a bike that never stops from hanging the test; the check after the
  // loop asks for a stop within 120 frames, two seconds.
  while (pkg->forward_speed > 0 && frames_to_stop < 600) {
    frames(1);
    ++frames_to_stop;
  }
  EXPECT_LT(frames_to_stop, 120);
  // The brake is still held, so five more seconds turn the stop into backing up. reverse_speed is
  // a positive size, hence the minus sign in the limit below.
  frames(300);
  EXPECT_LT(pkg->forward_speed, 0);
  EXPECT_GE(pkg->forward_speed, -pkg->reverse_speed);
}

TEST_F(BikeTest, SpeedValueZeroBringsTheBikeToAStopWhateverTheThrottle) {
  ride(3);
  // The throttle stays pressed from ride, so the stop comes from this value alone.
  pkg->speed = 0;
  frames(240);
  EXPECT_NEAR(pkg->forward_speed, 0, 1e-4f);
  float z = pos().z;
  // A further second at rest shows that the position holds too, not just the reported speed.
  frames(60);
  EXPECT_NEAR(pos().z, z, 1e-4f);
  pkg->speed = 50;  // half the power: half the top speed
  frames(600);
  EXPECT_NEAR(pkg->forward_speed, pkg->top_speed / 2, 0.5f);
}

TEST_F(BikeTest, TurnsOnlyWhenMovingAndLeansIntoTheTurn) {
  // Right is pressed while the bike stands still, where yaw must not change. It stays held, so the
  // ride that follows turns without another press.
  pad->PressRight();
  frames(60);
  EXPECT_NEAR(pkg->yaw, 0, 1e-3f);
  ride(2);
  EXPECT_GT(pkg->yaw, 20);
  EXPECT_LT(pkg->lean, -10);  // right turn: top of the bike tilts right
  // This checks the lean on the transforms, independent of the sign convention of the lean field.
  // The dot product is the sine of the tilt: 10 degrees gives about 0.17, above the 0.15 asked
  // for.
  EXPECT_GT(pf::dot(body->transform().up(), bike->transform().right()), 0.15f);
  pad->ReleaseRight();
  pad->PressLeft();
  frames(120);
  EXPECT_GT(pkg->lean, 10);
  EXPECT_LE(std::fabs(pkg->lean), pkg->max_lean + 1e-3f);
}

TEST_F(BikeTest, WheelsRollWithTheDistanceCovered) {
  pad->PressAccelerate();
  float turned = 0;
  pf::Quat last = wheel->transform().local_rotation();
  float z0 = pos().z;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    pf::Quat q = wheel->transform().local_rotation();
    pf::Quat d = q * last.inverse();
    // The turn since the last frame is 2·acos(|w|). The absolute value is needed because q and -q
    // are the same rotation, and the minimum keeps rounding just above 1 from making acos return
    // NaN. Small turns are added up frame by frame because comparing only the first and last
    // rotation would lose whole revolutions.
    turned += 2 * std::acos(std::min(1.0f, std::fabs(d.w))) * pf::kRad2Deg;
    last = q;
  }
  // Rolling without slip turns the wheel by distance over radius, in radians. A radius of 0.5 over
  // a distance of 1 would give 2 radians, about 115 degrees.
  float expect = (pos().z - z0) / pkg->wheel_radius * pf::kRad2Deg;
  EXPECT_NEAR(turned, expect, expect * 0.02f);
}

// ---- the ground ----

TEST_F(BikeTest, RidesUpARampFliesOffTheLipAndLands) {
  // Rises along +z at 15 degrees; its top edge ends about 2.3 above the ground at z = 25.
  box(eng, "Ramp", {0, 0, 20}, {6, 2, 10}, {-15, 0, 0});
  bool climbed_nose_up = false, flew = false;
  pad->PressAccelerate();
  float top = 0;
  for (int i = 0; i < 360; ++i) {
    frames(1);
    // Negative pitch is nose up, the same sign as the ramp's -15 degrees. The height condition
    // keeps flat ground from counting as a climb.
    if (pkg->grounded && pos().y > 0.5f && pkg->pitch < -10) climbed_nose_up = true;
    // Only air time beyond the lip counts as the flight; a brief hop on the way up does not.
    if (!pkg->grounded && pos().z > 25.5f) flew = true;
    top = std::max(top, pos().y);
  }
  EXPECT_TRUE(climbed_nose_up);
  EXPECT_TRUE(flew);
  EXPECT_GT(top, 2.3f);
  // By the end of the six seconds the bike must be down again, at ground height and well past the
  // ramp.
  EXPECT_TRUE(pkg->grounded);
  EXPECT_NEAR(pos().y, 0, 0.05f);
  EXPECT_GT(pos().z, 40);
}

TEST_F(BikeTest, StaysOnAGentleSlopeGoingDown) {
  // A plateau, then a slope down to the ground at 10 degrees.
  box(eng, "Plateau", {0, 1, 10}, {6, 2, 20});
  // Its top runs from (z 20, y 2) down to the ground at z 31.3.
  box(eng, "Slope", {0, 0.015f, 25.48f}, {6, 2, 11.6f}, {10, 0, 0});
  bike->transform().set_position({0, 2, 2});
  // The plateau is 2 high and centred on y = 1, so y = 2 sets the bike on its top, facing the
  // slope.
  pkg->place({0, 2, 2}, 0);
  pad->PressAccelerate();
  int airborne = 0;
  bool on_slope = false;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    // The window lies inside the slope's z range of 20 to 31.3, so the flat parts do not count. Up
    // to three frames off the ground are allowed there, for example while passing the crest.
    if (pos().z > 20.5f && pos().z < 31) {
      on_slope = true;
      if (!pkg->grounded) ++airborne;
    }
  }
  EXPECT_TRUE(on_slope);
  EXPECT_LE(airborne, 3);
}

struct WallCase {
  const char* name;
  Vec3 size;
};

TEST_F(BikeTest, WallsAndHurdlesStopIt) {
  for (WallCase c : {WallCase{"track edge wall", {20, 3, 1}}, WallCase{"hurdle", {6, 0.9f, 0.4f}}}) {
    SCOPED_TRACE(c.name);
    pf::Engine e;
    box(e, "Ground", {0, -0.5f, 0}, {60, 1, 200});
    box(e, "Wall", {0, c.size.y / 2, 15}, c.size);
    auto& m = bike_in(e);
    auto& b = m.object();
    e.input().feed_key("Up", true);
    for (int i = 0; i < 300; ++i) e.frame(kFrame);
    EXPECT_LT(b.transform().position().z, 15 - c.size.z / 2 - 0.4f);
    EXPECT_GT(b.transform().position().z, 12);
    EXPECT_LT(m.forward_speed, 1);
  }
}

TEST_F(BikeTest, SlidesAlongAWallItMeetsAtAnAngle) {
  box(eng, "EdgeWall", {4, 1.5f, 50}, {1, 3, 100});
  pkg->place({0, 0, 0}, 20);  // heading a little right, into the wall
  ride(4);
  // The wall is 1 thick and centred on x = 4, so its near face is at 3.5. The z check shows that
  // the bike kept going along it instead of sticking.
  EXPECT_LT(pos().x, 4 - 0.5f);
  EXPECT_GT(pos().z, 20);
}

// A graze along a wall at any angle turns the bike a few degrees a frame at most, and it runs
// on along the wall with most of its speed rather than spinning or stopping.
TEST_F(BikeTest, AWallGrazeTurnsTheBikeAFewDegreesAFrameAndItSlidesOn) {
  struct GrazeCase {
    float angle;  // degrees into the wall
    float speed;
  };
  for (GrazeCase c : {GrazeCase{8, 20}, GrazeCase{20, 20}, GrazeCase{30, 24}, GrazeCase{30, 10}, GrazeCase{35, 16}}) {
    SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << c.speed);
    pf::Engine e;
    box(e, "Ground", {0, -0.5f, 100}, {60, 1, 400});
    box(e, "Kerb", {3, 0.8f, 100}, {0.8f, 1.6f, 400});  // a track edge to the right
    auto& m = bike_in(e);
    auto& b = m.object();
    e.frame(kFrame);
    m.place({1.5f, 0, 0}, c.angle);
    m.forward_speed = c.speed;
    e.input().feed_key("Up", true);
    float worst = 0, last = m.yaw;
    bool touched = false;
    for (int i = 0; i < 90; ++i) {
      e.frame(kFrame);
      worst = std::max(worst, std::fabs(m.yaw - last));
      last = m.yaw;
      touched = touched || b.transform().position().x > 2.0f;
    }
    EXPECT_TRUE(touched);
    EXPECT_LE(worst, 3.0f) << "the most the heading changed in one frame";
    EXPECT_NEAR(m.yaw, 0, 3) << "it ends up running along the wall";
    EXPECT_GT(m.forward_speed, 0.5f * c.speed);
    EXPECT_LT(b.transform().position().x, 3 - 0.4f - 0.44f);
  }
}

// Nosed into a hurdle, head on or into the pocket between its end and the kerb wall beside it
// (narrower than the bike), the bike is never held: the brake backs it out, and the throttle
// with the bars turned swings it away.
TEST_F(BikeTest, AHurdleOrItsPocketByTheKerbNeverHoldsTheBike) {
  struct WedgeCase {
    const char* name;
    Vec3 from;
    float yaw;     // heading when it rides in
    bool reverse;  // else full throttle and the bars turned `turn` (1 right, -1 left)
    float turn;
  };
  for (WedgeCase c : {WedgeCase{"head on, backing out", {-2, 0, 0}, 0, true, 1},
                      WedgeCase{"head on, turning away", {-2, 0, 0}, 0, false, 1},
                      WedgeCase{"in the pocket, backing out", {0.6f, 0, 0}, 12, true, 1},
                      WedgeCase{"in the pocket, turning away", {0.6f, 0, 0}, 12, false, -1}}) {
    SCOPED_TRACE(c.name);
    pf::Engine e;
    box(e, "Ground", {0, -0.5f, 0}, {60, 1, 200});
    box(e, "Hurdle", {-2, 0.55f, 12}, {6, 1.1f, 0.8f});  // its right end at x 1
    box(e, "Kerb", {2.1f, 0.8f, 12}, {0.8f, 1.6f, 60});  // 0.7 to the right of that end
    auto& m = bike_in(e);
    auto& b = m.object();
    e.frame(kFrame);
    m.place(c.from, c.yaw);
    // In until it stops, then the bars turned as a wedged rider would, throttle still open.
    e.input().feed_key("Up", true);
    for (int i = 0; i < 240; ++i) e.frame(kFrame);
    ASSERT_LT(m.forward_speed, 1) << "it rode in and stopped";
    ASSERT_GT(b.transform().position().z, 9) << "against the hurdle";
    e.input().feed_key(c.turn > 0 ? "Right" : "Left", true);
    for (int i = 0; i < 30; ++i) e.frame(kFrame);
    const Vec3 stuck = b.transform().position();
    const float stuck_yaw = m.yaw;
    if (c.reverse) {
      e.input().feed_key("Up", false);
      e.input().feed_key("Down", true);
    }
    for (int i = 0; i < 60; ++i) e.frame(kFrame);
    if (!c.reverse) {
      EXPECT_GT(c.turn * std::remainder(m.yaw - stuck_yaw, 360.0f), 20) << "swung away in a second";
    }
    for (int i = 0; i < 90; ++i) e.frame(kFrame);
    const Vec3 now = b.transform().position();
    if (c.reverse) {
      EXPECT_LT(now.z, stuck.z - 2) << "backed away from the hurdle";
    }
    EXPECT_GT(pf::distance(now, stuck), 1.5f);
  }
}

TEST_F(BikeTest, StalledTimeCountsOnlyWhileTheThrottleGoesNowhere) {
  box(eng, "Wall", {0, 1.5f, 8}, {20, 3, 1});
  pad->PressAccelerate();
  frames(60);
  EXPECT_LT(pkg->stalled_time, 0.2f) << "riding: not stalled";
  frames(150);  // against the wall by now, and held there
  EXPECT_GT(pkg->stalled_time, 1.5f);
  pad->ReleaseAccelerate();
  frames(1);
  EXPECT_EQ(pkg->stalled_time, 0) << "let go: not stalled";
  pad->PressAccelerate();
  frames(30);
  EXPECT_GT(pkg->stalled_time, 0.3f);
  pkg->place({0, 0, 0}, 0);
  EXPECT_EQ(pkg->stalled_time, 0) << "put somewhere else: counts afresh";
}

TEST_F(BikeTest, AnUnriddenBikeDoesNotDriveItself) {
  pkg->ridden = false;
  pad->PressAccelerate();
  frames(120);
  EXPECT_NEAR(pos().z, 0, 1e-4f);
}

// ---- cameras ----

// A camera of type Cam following a target at the origin, one frame on.
template <class Cam>
struct CamRig {
  pf::Engine e;
  pf::GameObject& target = e.create_object("Target");
  pf::GameObject& cam_obj = e.create_object("MainCam");
  Cam& cam = cam_obj.add<Cam>();
  CamRig() {
    cam.target = &target;
    e.frame(kFrame);
  }
};

template <class Cam>
void camera_cases(const char* which) {
  SCOPED_TRACE(which);
  CamRig<Cam> rig;
  auto& [e, target, cam_obj, cam] = rig;
  // Behind and above, looking at the target.
  Vec3 p = cam_obj.transform().position();
  EXPECT_NEAR(p.z, -cam.distance, 0.01f);
  EXPECT_NEAR(p.y, cam.height, 0.01f);
  EXPECT_GT(pf::dot(cam_obj.transform().forward(), Vec3{0, 0, 1}), 0.8f);

  // Smooth: a jump of the target is followed over several frames.
  target.transform().set_position({0, 0, 20});
  e.frame(kFrame);
  float z1 = cam_obj.transform().position().z;
  EXPECT_GT(z1, -cam.distance + 0.5f);
  EXPECT_LT(z1, 20 - cam.distance - 1);
  for (int i = 0; i < 120; ++i) e.frame(kFrame);
  EXPECT_NEAR(cam_obj.transform().position().z, 20 - cam.distance, 0.05f);

  // A wall between the target and where the camera wants to be: it waits in front of it.
  pf::GameObject& wall = e.create_object("Wall");
  wall.transform().set_position({0, 2, 20 - cam.distance / 2});
  wall.add<pf::BoxCollider>().size = {30, 10, 0.5f};
  for (int i = 0; i < 3; ++i) e.frame(kFrame);
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
    EXPECT_GT(cam_obj.transform().position().z, 20 - cam.distance / 2 + 0.25f);
  }

  // Fixed views, round and round.
  pf::GameObject& v0 = e.create_object("View0");
  v0.transform().set_position({5, 1, 18});
  pf::GameObject& v1 = e.create_object("View1");
  v1.transform().set_position({-5, 1, 22});
  cam.views = {&v0, &v1};
  cam.switch_view();
  e.frame(kFrame);
  EXPECT_EQ(cam_obj.transform().position(), v0.transform().position());
  cam.switch_view();
  cam.switch_view();
  e.frame(kFrame);
  EXPECT_EQ(cam_obj.transform().position(), v0.transform().position());
}

TEST(FollowCameras, BehindSmoothAndNeverInsideAWall) {
  camera_cases<pf::MotorbikeFollowCamera>("motorbike follow camera");
  camera_cases<pf::VehicleFollowCamera>("vehicle follow camera");
}

// What the two cameras share, for each: a snap jumps at once; a fixed view without a target
// keeps the view's own way; back to following, it eases again.
template <class Cam>
void snap_and_view_cases(const char* which) {
  SCOPED_TRACE(which);
  CamRig<Cam> rig;
  auto& [e, target, cam_obj, cam] = rig;
  target.transform().set_position({0, 0, 50});
  cam.snap();
  e.frame(kFrame);
  EXPECT_NEAR(cam_obj.transform().position().z, 50 - cam.distance, 0.01f);

  pf::GameObject& v = e.create_object("View");
  v.transform().set_position({3, 4, 5});
  v.transform().set_euler_angles({0, 90, 0});
  cam.views = {&v};
  cam.target = nullptr;
  cam.switch_view();
  e.frame(kFrame);
  EXPECT_EQ(cam_obj.transform().position(), v.transform().position());
  EXPECT_NEAR(pf::dot(cam_obj.transform().forward(), v.transform().forward()), 1, 1e-4f);

  cam.target = &target;
  cam.view = -1;
  e.frame(kFrame);
  float z = cam_obj.transform().position().z;
  EXPECT_GT(z, 5.5f);
  EXPECT_LT(z, 50 - cam.distance - 1);
}

TEST(FollowCameras, SnapJumpsAndAViewWithoutATargetKeepsItsOwnWay) {
  snap_and_view_cases<pf::MotorbikeFollowCamera>("motorbike follow camera");
  snap_and_view_cases<pf::VehicleFollowCamera>("vehicle follow camera");
}

// Each camera keeps its own registered fields, in order, and its own framing.
TEST(FollowCameras, EachKeepsItsFieldsAndFraming) {
  struct Case {
    const char* name;
    std::vector<std::string> fields;
    float distance, height, look_height, smoothing;
  };
  const Case cases[] = {
      {"MotorbikeFollowCamera",
       {"target", "rider", "distance", "height", "look_height", "smoothing", "wall_margin", "views", "view"},
       6, 2.4f, 1.2f, 6},
      {"VehicleFollowCamera",
       {"target", "distance", "height", "look_height", "smoothing", "rotation_smoothing", "wall_margin", "views",
        "view"},
       8, 3, 1, 5},
  };
  pf::Engine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pf::ClassInfo* cls = pf::ClassRegistry::instance().find(c.name);
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> fields, ops;
    for (const auto& f : cls->fields) fields.push_back(f.name);
    for (const auto& o : cls->ops) ops.push_back(o.name);
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(ops, (std::vector<std::string>{"switch_view", "snap"}));
    auto& cam = static_cast<pf::FollowCamera&>(cls->create(e.create_object(c.name)));
    EXPECT_EQ(cam.distance, c.distance);
    EXPECT_EQ(cam.height, c.height);
    EXPECT_EQ(cam.look_height, c.look_height);
    EXPECT_EQ(cam.smoothing, c.smoothing);
    EXPECT_EQ(cam.wall_margin, 0.3f);
  }
}

TEST(FollowCameras, VehicleCameraSwingsRoundBehindATurningTarget) {
  pf::Engine e;
  auto& target = e.create_object("Target");
  auto& cam_obj = e.create_object("MainCam");
  auto& cam = cam_obj.add<pf::VehicleFollowCamera>();
  cam.target = &target;
  e.frame(kFrame);
  target.transform().set_euler_angles({0, 90, 0});  // now facing +x: behind is -x
  e.frame(kFrame);
  EXPECT_GT(cam_obj.transform().position().x, -cam.distance * 0.5f);  // not there at once
  for (int i = 0; i < 240; ++i) e.frame(kFrame);
  EXPECT_NEAR(cam_obj.transform().position().x, -cam.distance, 0.1f);
  EXPECT_NEAR(cam_obj.transform().position().z, 0, 0.1f);
}

TEST(FollowCameras, MotorbikeCameraLooksAtTheRiderFigure) {
  pf::Engine e;
  auto& bike = e.create_object("Bike");
  auto& rider = e.create_object("Rider", &bike);
  rider.transform().set_local_position({0, 1, 0.5f});
  auto& cam_obj = e.create_object("MainCam");
  auto& cam = cam_obj.add<pf::MotorbikeFollowCamera>();
  cam.target = &bike;
  cam.rider = &rider;
  e.frame(kFrame);
  // The aim point is measured from the rider, which sits 1 up and 0.5 ahead of the bike, so a
  // camera aimed at the bike itself would miss it.
  Vec3 focus = rider.transform().position() + Vec3{0, cam.look_height, 0};
  Vec3 to = (focus - cam_obj.transform().position()).normalized();
  // Both vectors have length 1, so a dot product within 0.0001 of 1 means the two directions
  // differ by less than one degree.
  EXPECT_NEAR(pf::dot(cam_obj.transform().forward(), to), 1, 1e-4f);
}

}  // namespace
