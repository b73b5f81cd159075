// The follow cameras and motion scripts: which steps follow frame time and which are fixed per
// frame, the bobbing and gliding timelines, footprints, look-at targets, switch order, timed
// removal and the crowd's trigger.
//
// Sections (search for the name in brackets):
//   [FIXTURE]     how far a thing moved, the test scene
//   [TIMING]      frame time against per-frame steps
//   [BOBBING]     bobbing and gliding
//   [HEIGHTS]     height keeping
//   [FOOTPRINTS]  footprints
//   [TARGETS]     look-at targets and rotations
//   [SWITCHES]    switches and timed removal
//   [CROWD]       the crowd
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "riders/follow_cameras.h"
#include "riders/motion_scripts.h"

namespace {

using pf::Vec3;

constexpr float kFrame = 1.0f / 60;

// Carries the tag the tests count prints by, and a Footprints component so that each print removes
// itself as in play.
pf::GameObject& make_print(pf::Engine& e, pf::GameObject* parent) {
  pf::GameObject& o = e.create_object("TestPrint", parent);
  o.set_tag("Print");
  o.add<Footprints>();
  return o;
}

pf::GameObject& make_effect(pf::Engine& e, pf::GameObject* parent) {
  pf::GameObject& o = e.create_object("TestEffect", parent);
  o.set_tag("Effect");
  return o;
}

// The scripts name what they create by string, so both builders are registered under the names the
// tests put in FootprintSystem::footprint and DestroyObjectC::Effect.
PF_TEMPLATE("MotionTestPrint", make_print);
PF_TEMPLATE("MotionTestEffect", make_effect);

float angle_between(pf::Quat a, pf::Quat b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. For a quarter
  // turn the product is 0.707, whose arc cosine is 45 degrees, doubled to 90. The min() below
  // keeps a product rounded to just over 1 from giving NaN.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(1.0f, d)) * pf::kRad2Deg;
}

// [FIXTURE]

// How far an object has gone from where it was: distance plus degrees turned / 100, so one
// number covers movers and turners alike.
struct Pose {
  Vec3 pos;
  pf::Quat rot;
  static Pose of(const pf::GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }
  // A turn of 50 degrees counts as 0.5. The angle is the shorter way round, so a turn of 190
  // degrees would count as 170; a case has to stay under half a turn to be measured rightly.
  float change_from(const Pose& p) const { return pf::distance(pos, p.pos) + angle_between(rot, p.rot) / 100; }
};

struct MotionTest : ::testing::Test {
  pf::Engine eng;
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) eng.frame(dt);
  }
  void run_seconds(float s, float dt = kFrame) { frames(static_cast<int>(std::lround(s / dt)), dt); }
  pf::GameObject& obj(const std::string& name, Vec3 at = {}) {
    pf::GameObject& o = eng.create_object(name);
    o.transform().set_position(at);
    return o;
  }
};

// [TIMING]

struct MotionCase {
  const char* name;
  // Builds the moving object in `eng` and returns it.
  std::function<pf::GameObject&(pf::Engine&)> make;
  bool per_frame;        // a fixed step each frame, whatever the frame time
  float change_half_s;   // how far it goes in 0.5 s at 60 frames a second
};

// The target lies along +z, the way an unturned object faces, so the camera has no need to turn
// and its change is distance alone.
pf::GameObject& with_target(pf::Engine& e) {
  pf::GameObject& target = e.create_object("Target");
  target.transform().set_position({0, 0, 10});
  pf::GameObject& cam = e.create_object("Cam");
  cam.add<smothcameramove>().target = &target;
  return cam;
}

// For the steady movers the expected change is speed times half a second, with degrees divided by
// 100. The eased ones cover a fixed share of the remaining way per frame, so theirs is 10 times
// one minus the remaining share to the power of 30.
const MotionCase kMotionCases[] = {
    {"CameraMove",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Cam");
       o.add<CameraMove>().forward = true;  // 2 units a second
       return o;
     },
     false, 1.0f},
    {"Rotate",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Coin");
       // Half a second turns it 50 degrees, which Pose counts as 0.5.
       o.add<Rotate>();  // 100 degrees a second
       return o;
     },
     false, 0.5f},
    {"RotateObjectC",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Table");
       o.add<RotateObjectC>();  // 5 degrees a second about y
       return o;
     },
     false, 0.025f},
    {"Rotateimg",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Wheel");
       o.add<Rotateimg>().speed = 90;
       return o;
     },
     false, 0.45f},
    {"UpDownObjectC",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Pickup");
       // The half second ends well before the first reversal at one second, so the whole 2.5 units
       // are upwards.
       o.add<UpDownObjectC>();  // 5 units a second up
       return o;
     },
     false, 2.5f},
    {"moveup",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Balloon");
       o.add<moveup>().allow = true;
       return o;
     },
     false, 0.5f},
    {"Pointer",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Hint");
       // At 60 frames a second each frame covers a sixtieth of what is left, about 3.96 units
       // after 30 frames. At 30 frames a second it is a thirtieth in each of 15 frames, about
       // 3.99, so the two rates agree within the 5 percent allowed though not exactly.
       o.add<Pointer>().finalPosition = {0, 10, 0};
       return o;
     },
     false, 10 * (1 - std::pow(59.0f / 60, 30.0f))},
    {"MoveForwardPlayer",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("Buggy");
       // The buggy moves through this controller. There is no ground in these engines and none is
       // needed: the expected 1.5 is forward travel alone.
       o.add<pf::CharacterController>();
       auto& m = o.add<MoveForwardPlayer>();
       m.Speed = 3;
       m.forward = true;
       return o;
     },
     false, 1.5f},
    {"smothcameramove", with_target, true, 10 * (1 - std::pow(0.875f, 30.0f))},
    {"ImageUpffect",
     [](pf::Engine& e) -> pf::GameObject& {
       auto& o = e.create_object("PlusTwenty");
       // Five units a frame make 150 in 30 frames, but only 75 in the 15 frames of the slower
       // rate.
       o.add<ImageUpffect>();
       return o;
     },
     true, 150},
};

TEST_F(MotionTest, WhilePausedOnlyThePerFrameStepsGoOn) {
  for (const MotionCase& c : kMotionCases) {
    SCOPED_TRACE(c.name);
    pf::Engine e;
    // Set before the object is built, so not a single frame runs at normal speed.
    e.set_time_scale(0);
    pf::GameObject& o = c.make(e);
    Pose before = Pose::of(o);
    for (int i = 0; i < 20; ++i) e.frame(kFrame);
    if (c.per_frame) EXPECT_GT(Pose::of(o).change_from(before), 0.5f) << "goes on while paused";
    else EXPECT_LT(Pose::of(o).change_from(before), 1e-5f) << "stops at time scale 0";
  }
}

TEST_F(MotionTest, FrameTimeStepsCoverTheSameGroundAtAnyFrameRate) {
  for (const MotionCase& c : kMotionCases) {
    SCOPED_TRACE(c.name);
    float moved[2] = {};
    const float dts[2] = {1.0f / 60, 1.0f / 30};
    for (int k = 0; k < 2; ++k) {
      // A fresh engine for each frame rate, so both runs start from the same pose at time zero.
      pf::Engine e;
      pf::GameObject& o = c.make(e);
      Pose before = Pose::of(o);
      for (int i = 0; i < static_cast<int>(std::lround(0.5f / dts[k])); ++i) e.frame(dts[k]);
      moved[k] = Pose::of(o).change_from(before);
    }
    EXPECT_NEAR(moved[0], c.change_half_s, c.change_half_s * 0.05f) << "at 60 frames a second";
    // The closest of the per-frame cases is the camera: 9.8 units after 30 frames against about
    // 8.7 after 15, a gap of 1.2 where one tenth of the distance is 1.0.
    if (c.per_frame)
      EXPECT_GT(std::fabs(moved[1] - moved[0]), moved[0] * 0.1f) << "half the frames, a different distance";
    else
      EXPECT_NEAR(moved[1], moved[0], moved[0] * 0.05f) << "the same half second at 30 frames a second";
  }
}

TEST_F(MotionTest, SmoothCameraEasesToTheOffsetPointAndFacesItsTarget) {
  pf::GameObject& target = obj("Rider", {10, 0, 0});
  pf::GameObject& cam = obj("Cam");
  auto& follow = cam.add<smothcameramove>();
  follow.target = &target;
  follow.offsett = {0, 2, -4};
  frames(1);
  // One eighth of the way per frame at the default rate.
  EXPECT_NEAR(cam.transform().position().x, 10 * 0.125f, 1e-4f);
  // The goal is the target's position plus the offset, (10, 2, -4), so the first frame takes the
  // camera 1.25 along x and 0.25 up.
  EXPECT_NEAR(cam.transform().position().y, 2 * 0.125f, 1e-4f);
  // With seven eighths of the way left after each frame, 200 frames leave nothing that a float
  // comparison at 1e-3 could see.
  frames(200);
  Vec3 p = cam.transform().position();
  EXPECT_NEAR(pf::distance(p, {10, 2, -4}), 0, 1e-3f);
  Vec3 f = cam.transform().forward();
  // The camera goes to the offset point but looks at the target itself, here forwards and down
  // from (10, 2, -4) to (10, 0, 0).
  Vec3 want = (Vec3{10, 0, 0} - p).normalized();
  EXPECT_NEAR(pf::dot(f, want), 1, 1e-4f);
}

TEST_F(MotionTest, CameraMoveFollowsItsFlagsAlongItsOwnAxes) {
  pf::GameObject& cam = obj("Drone");
  cam.transform().set_euler_angles({0, 90, 0});  // own forward is world +x
  auto& fly = cam.add<CameraMove>();
  fly.Pressforward();
  fly.PressRight();  // own right is world -z
  run_seconds(1);
  Vec3 p = cam.transform().position();
  // Each flag adds its full 2 units a second along its own axis; holding two does not slow either
  // one down.
  EXPECT_NEAR(p.x, 2, 0.05f);
  EXPECT_NEAR(p.z, -2, 0.05f);
  fly.Releaseforward();
  fly.ReleaseRight();
  // Any drift after both flags are released would show against this position.
  Vec3 held = cam.transform().position();
  run_seconds(0.5f);
  EXPECT_NEAR(pf::distance(cam.transform().position(), held), 0, 1e-5f);
}

TEST_F(MotionTest, MoveForwardPlayerUsesWorldAxesWhateverItsHeading) {
  pf::GameObject& buggy = obj("Buggy");
  buggy.transform().set_euler_angles({0, 90, 0});
  buggy.add<pf::CharacterController>();
  auto& drive = buggy.add<MoveForwardPlayer>();
  drive.Speed = 2;
  drive.PressBack();
  drive.PressLeft();
  run_seconds(1);
  Vec3 p = buggy.transform().position();
  EXPECT_NEAR(p.x, -2, 0.01f);
  // This is the check that tells the axes apart. Turned by 90 degrees, the buggy's own back is
  // also -x, but its own left is +z, so moving along its own axes would end at z = +2.
  EXPECT_NEAR(p.z, -2, 0.01f);
}

// [BOBBING]

TEST_F(MotionTest, UpDownAtItsDefaultsRisesFiveForASecondThenFalls) {
  pf::GameObject& o = obj("Pickup");
  auto& bob = o.add<UpDownObjectC>();
  struct Sample {
    float t, y, moveY;
  };
  // Each reversal comes a frame or two late (the move comes before the check, and sixty
  // frame times add up to a hair under a second), so the timeline drifts a little.
  const Sample samples[] = {{0.5f, 2.5f, 5}, {1.5f, 2.5f, -5}, {2.5f, 2.5f, 5}};
  float top = 0, bottom = 0, t = 0;
  for (const Sample& s : samples) {
    // The small margin keeps the rounding in the summed frame times from adding one frame too many
    // before a sample.
    while (t < s.t - 1e-4f) {
      frames(1);
      t += kFrame;
      // Highest and lowest points are gathered over every frame, since the samples fall halfway up
      // or down and would miss the turning points.
      top = std::max(top, o.transform().position().y);
      bottom = std::min(bottom, o.transform().position().y);
    }
    SCOPED_TRACE(s.t);
    // A frame is worth 0.083 units at this speed, so the tolerance allows for about six frames of
    // drift.
    EXPECT_NEAR(o.transform().position().y, s.y, 0.5f);
    EXPECT_EQ(bob.moveY, s.moveY);
  }
  EXPECT_NEAR(top, 5, 0.2f);
  EXPECT_NEAR(bottom, 0, 0.2f);
}

TEST_F(MotionTest, PointerGlidesToItsFinalPointThenFlipsEveryHalfSecond) {
  pf::GameObject& o = obj("Hint");
  auto& p = o.add<Pointer>();
  p.initPosition = {0, 0, 0};
  p.finalPosition = {0, 10, 0};
  struct Sample {
    int frame;
    // Reads the other way round from what one might expect: false while gliding to finalPosition,
    // true on the way back to initPosition.
    bool isUp;
    bool towards_final;
  };
  // The first flip comes half a second after the first run, then every half second.
  const Sample samples[] = {{15, false, true}, {45, true, false}, {75, false, true}, {105, true, false}};
  // Flips fall near frames 30, 60 and 90, and the samples lie midway between them, so a flip that
  // comes a frame late changes no result.
  int at = 0;
  float last_y = 0;
  for (const Sample& s : samples) {
    // Stops one frame short of the sample, so that last_y and y are a single frame apart and their
    // difference gives the direction of travel.
    frames(s.frame - at - 1);
    last_y = o.transform().local_position().y;
    frames(1);
    at = s.frame;
    SCOPED_TRACE(s.frame);
    EXPECT_EQ(p.isUp, s.isUp);
    EXPECT_EQ(p.temp, s.towards_final ? p.finalPosition : p.initPosition);
    float y = o.transform().local_position().y;
    if (s.towards_final) EXPECT_GT(y, last_y);
    else EXPECT_LT(y, last_y);
  }
  // The flip is a delayed call by name that books the next one, so one must be pending at any
  // moment after the first run.
  EXPECT_TRUE(p.is_invoking("ResetPosition")) << "keeps calling itself";
}

TEST_F(MotionTest, PointerStopsFlippingWhilePaused) {
  pf::GameObject& o = obj("Hint");
  auto& p = o.add<Pointer>();
  p.finalPosition = {0, 10, 0};
  // One frame at normal speed, so the first run is done and the flip is already waiting when time
  // stops; the 120 paused frames would otherwise hold four flips.
  frames(1);
  eng.set_time_scale(0);
  frames(120);
  EXPECT_FALSE(p.isUp);
  EXPECT_EQ(p.temp, p.finalPosition);
}

// [HEIGHTS]

TEST_F(MotionTest, EnemyKeepsTheHeightItsMarkerHadAtFirstRun) {
  pf::GameObject& marker = obj("Lane", {0, 1.5f, 0});
  pf::GameObject& rival = obj("Rival", {3, 4, 2});
  auto& keep = obj("Keeper").add<EnemyyPos>();
  keep.y_Point = &marker;
  keep.Player = &rival;
  frames(1);
  // The height is read once and stored. From then on only y of the rival is overwritten, while its
  // own x and z stand.
  EXPECT_EQ(keep.position_y, 1.5f);
  EXPECT_EQ(rival.transform().position(), (Vec3{3, 1.5f, 2}));
  marker.transform().set_position({0, 8, 0});
  rival.transform().set_position({5, 0, 1});
  frames(1);
  EXPECT_EQ(rival.transform().position(), (Vec3{5, 1.5f, 1})) << "the marker's later height does not count";
}

TEST_F(MotionTest, FriendFollowsItsMarkersCurrentHeight) {
  pf::GameObject& marker = obj("Pickup", {0, 1, 0});
  pf::GameObject& pal = obj("Friend", {2, 0, 3});
  auto& ride = obj("Keeper").add<friendfollow>();
  ride.y_Point = &marker;
  ride.Player = &pal;
  frames(1);
  EXPECT_EQ(pal.transform().position(), (Vec3{2, 1, 3}));
  // All three coordinates of the marker change, but only the height may reach the friend, and it
  // does so on the next frame.
  marker.transform().set_position({9, 2.5f, 9});
  frames(1);
  EXPECT_EQ(pal.transform().position(), (Vec3{2, 2.5f, 3}));
}

// [FOOTPRINTS]

struct FootprintCase {
  const char* gait;
  float gap;  // seconds between prints
};

class FootprintTest : public MotionTest, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(FootprintTest, PrintsAlternateSidesAlongWorldXAtMostOncePerGap) {
  const FootprintCase& c = GetParam();
  pf::GameObject& rider = obj("Rider", {0, 0, 5});
  // Heading along +x makes the point of the test: the offset is along world x whatever the
  // heading, so here the prints land ahead of and behind the rider instead of to the left and
  // right.
  rider.transform().set_euler_angles({0, 90, 0});  // walking down the track, along +x
  auto& trail = obj("Trail").add<FootprintSystem>();
  trail.footprint = "MotionTestPrint";
  trail.players = {&rider};

  struct Print {
    // A reference that turns empty when the object is destroyed, which a plain pointer would not
    // do; the end of the test relies on it to see the print go.
    pf::ObjRef obj;
    float x_offset;
    double born;
  };
  std::vector<Print> prints;
  for (int i = 0; i < 150; ++i) {  // 2.5 s; the rider walks 1 unit a second
    // Placed from game time, so the rider is at a known x in every frame and the offset of a new
    // print can be read at once.
    rider.transform().set_position({static_cast<float>(eng.time()), 0, 5});
    // Called in every frame, far more often than prints are due. The system itself has to turn
    // down the calls that come within the gap.
    trail.drawFootprint(c.gait);
    for (pf::GameObject* o : eng.find_all_with_tag("Print")) {
      bool known = false;
      // Prints stay in the scene for seconds, so each search also returns old ones; only those not
      // yet in the list are recorded.
      for (auto& p : prints) known = known || p.obj.get() == o;
      if (!known) {
        prints.push_back({o, o->transform().position().x - rider.transform().position().x, eng.time()});
        EXPECT_EQ(o->transform().position().z, 5);
        EXPECT_NEAR(o->transform().euler_angles().y, 270, 1e-3f) << "rider's heading turned round";
      }
    }
    frames(1);
  }
  // Walking gives prints at about 0, 0.5, 1, 1.5 and 2 seconds, so four is a modest floor; it also
  // makes sure front() below has something to return.
  ASSERT_GE(prints.size(), 4u);
  for (size_t i = 0; i < prints.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(prints[i].x_offset, i % 2 == 0 ? 0.33f : -0.33f, 1e-4f);
    if (i > 0) {
      double gap = prints[i].born - prints[i - 1].born;
      EXPECT_GE(gap, c.gap - 1e-4);
      // A gap can only end on a frame, so a print may come up to two frames late but never early.
      EXPECT_LE(gap, c.gap + 2 * kFrame);
    }
  }
  EXPECT_FLOAT_EQ(trail.time, c.gap);

  // Each print removes itself four seconds after it first ran.
  pf::ObjRef first = prints.front().obj;
  // The four seconds count from the print's first run, a moment after its creation, so the last
  // check waits until 4.05 and not exactly 4.
  double born = prints.front().born;
  while (eng.time() < born + 3.9) frames(1);
  EXPECT_TRUE(first);
  while (eng.time() < born + 4.05) frames(1);
  EXPECT_FALSE(first);
}

INSTANTIATE_TEST_SUITE_P(Gaits, FootprintTest,
                         ::testing::Values(FootprintCase{"Walking", 0.5f}, FootprintCase{"Running", 0.3f}),
                         [](const auto& p) { return std::string(p.param.gait); });

TEST_F(MotionTest, FootprintsFollowTheChosenRiderAndKeepTheGapForOtherGaits) {
  pf::GameObject& first = obj("Rider0", {0, 0, 0});
  pf::GameObject& second = obj("Rider1", {10, 0, 0});
  auto& trail = obj("Trail").add<FootprintSystem>();
  trail.footprint = "MotionTestPrint";
  trail.players = {&first, &second};
  RunState::of(eng).count = 1;
  trail.drawFootprintRunning();
  auto prints = eng.find_all_with_tag("Print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_NEAR(prints[0]->transform().position().x, 10.33f, 1e-4f);
  EXPECT_FLOAT_EQ(trail.time, 0.3f);
  EXPECT_FALSE(trail.allowTrail);

  // An unknown gait keeps the last gap.
  run_seconds(0.35f);
  ASSERT_TRUE(trail.allowTrail);
  trail.drawFootprint("Jumping");
  EXPECT_FLOAT_EQ(trail.time, 0.3f);
  EXPECT_EQ(eng.find_all_with_tag("Print").size(), 2u);

  // No rider at the chosen entry: nothing.
  run_seconds(0.35f);
  RunState::of(eng).count = 2;
  trail.drawFootprintWalking();
  EXPECT_EQ(eng.find_all_with_tag("Print").size(), 2u);
  EXPECT_TRUE(trail.allowTrail);
}

TEST_F(MotionTest, NoPrintWhileTheTrailIsHeld) {
  pf::GameObject& rider = obj("Rider");
  auto& trail = obj("Trail").add<FootprintSystem>();
  trail.footprint = "MotionTestPrint";
  trail.players = {&rider};
  trail.allowTrail = false;
  trail.drawFootprintWalking();
  EXPECT_TRUE(eng.find_all_with_tag("Print").empty());
  // A refused call does not move on to the other foot, so the left and right order survives being
  // held.
  EXPECT_EQ(trail.foot, 0);
}

// [TARGETS]

struct TargetCase {
  const char* name;
  std::vector<bool> players_active;  // objects tagged "Player", in scene order
  int faces;                          // index of the one it turns to, or -1
};

class TargetTest : public MotionTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, FacesTheLastActivePlayerFoundAtFirstRun) {
  const TargetCase& c = GetParam();
  std::vector<pf::GameObject*> players;
  for (size_t i = 0; i < c.players_active.size(); ++i) {
    // The players stand at x = 5, 10, 15 and so on, all in the same direction from the tower.
    pf::GameObject& p = obj("Player" + std::to_string(i), {static_cast<float>(i) * 5 + 5, 0, 0});
    p.set_tag("Player");
    p.set_active(c.players_active[i]);
    players.push_back(&p);
  }
  pf::GameObject& tower = obj("Tower");
  auto& t = tower.add<Target>();
  frames(3);
  // The choice is made once. Were the search repeated, waking every player would move the result
  // to the last in the list, or give the tower a target in the cases that expect none.
  for (auto* p : players) p->set_active(true);  // later arrivals change nothing
  frames(3);
  if (c.faces < 0) {
    EXPECT_FALSE(t.player);
    EXPECT_EQ(tower.transform().rotation(), pf::Quat::identity()) << "never turns";
  } else {
    // All players lie along +x, so the facing check below cannot say which one was chosen; this
    // comparison does.
    EXPECT_EQ(t.player.get(), players[static_cast<size_t>(c.faces)]);
    Vec3 want = players[static_cast<size_t>(c.faces)]->transform().position().normalized();
    EXPECT_NEAR(pf::dot(tower.transform().forward(), want), 1, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Players, TargetTest,
                         ::testing::Values(TargetCase{"None", {}, -1}, TargetCase{"OnlyInactive", {false, false}, -1},
                                           TargetCase{"One", {false, true}, 1},
                                           TargetCase{"LastActiveWins", {true, true, false}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MotionTest, ArrowTakesItsDestinationAtFirstRunAndCanBeRetargeted) {
  pf::GameObject& dest = obj("Finish", {0, 0, -10});
  pf::GameObject& other = obj("Checkpoint", {10, 0, 0});
  pf::GameObject& pointer = obj("Arrow");
  auto& a = pointer.add<arrow>();
  a.destination = &dest;
  frames(1);
  // The destination is copied into target at the first run, and it is target that the arrow turns
  // to from then on.
  EXPECT_EQ(a.target.get(), &dest);
  EXPECT_NEAR(pf::dot(pointer.transform().forward(), {0, 0, -1}), 1, 1e-4f);
  // The next frame must keep the new target and not fetch the destination again.
  a.setTarget(&other);
  frames(1);
  EXPECT_NEAR(pf::dot(pointer.transform().forward(), {1, 0, 0}), 1, 1e-4f);
}

TEST_F(MotionTest, LookAtScriptsTurnEveryFrameAndCameraLookAtWaitsForItsPlayer) {
  pf::GameObject& buggy = obj("Buggy", {0, 0, 10});
  pf::GameObject& marshal = obj("Marshal");
  marshal.add<lookAt>().enemy = &buggy;
  pf::GameObject& lamp = obj("Lamp");
  auto& spot = lamp.add<CameraLookAt>();
  frames(1);
  // With no Player set the script leaves its object alone; it starts turning once one is given, as
  // the second half shows.
  EXPECT_EQ(lamp.transform().rotation(), pf::Quat::identity());
  buggy.transform().set_position({-10, 0, 0});
  spot.Player = &buggy;
  frames(1);
  EXPECT_NEAR(pf::dot(marshal.transform().forward(), {-1, 0, 0}), 1, 1e-4f);
  EXPECT_NEAR(pf::dot(lamp.transform().forward(), {-1, 0, 0}), 1, 1e-4f);
}

TEST_F(MotionTest, RotationResetsAndFreezesWorkInWorldSpace) {
  pf::GameObject& parent = obj("Tower");
  // A parent turned by 45 degrees tells world from local: children with no rotation of their own
  // would stand at 45 in the world, not at zero.
  parent.transform().set_euler_angles({0, 45, 0});
  pf::GameObject& pennant = eng.create_object("Pennant", &parent);
  pennant.add<FreezeRotation>();
  pf::GameObject& bar = eng.create_object("Bar", &parent);
  // Inactive before the script is added, so its enable step runs only when the bar is switched on
  // further down.
  bar.set_active(false);
  bar.add<rotation0>();
  frames(1);
  EXPECT_LT(angle_between(pennant.transform().rotation(), pf::Quat::identity()), 0.01f);
  bar.transform().set_local_euler_angles({0, 0, 30});
  bar.set_active(true);
  // No frame has passed since set_active(true), so the rotation is reset within that call.
  EXPECT_LT(angle_between(bar.transform().rotation(), pf::Quat::identity()), 0.01f) << "upright on enable";
  bar.transform().set_local_euler_angles({0, 0, 30});
  // Tilted again while active, the bar keeps its 30 degrees through five frames, because nothing
  // resets it after the enable.
  frames(5);
  EXPECT_GT(angle_between(bar.transform().rotation(), pf::Quat::identity()), 1.0f) << "only on enable";
}

TEST_F(MotionTest, RotateSpinsAboutTheVerticalKeepingItsTilt) {
  pf::GameObject& coin = obj("Coin");
  coin.transform().set_euler_angles({90, 10, 0});
  auto& spin = coin.add<Rotate>();
  run_seconds(1);
  EXPECT_NEAR(spin.angle.x, 90, 1e-3f);
  // The script keeps its own angles and adds to y: 10 plus 100 degrees in one second.
  EXPECT_NEAR(spin.angle.y, 110, 0.01f);
  // Compared as rotations, because at a pitch of 90 degrees yaw and roll turn about the same axis
  // and angles read back from the transform could be split between them in many ways.
  EXPECT_LT(angle_between(coin.transform().rotation(), pf::Quat::euler({90, 110, 0})), 0.01f);
}

// A coin out of every camera's reach sleeps and stands still; brought into reach it wakes
// turned as far as it would have turned, and turns on. One that is gone is passed over.
TEST_F(MotionTest, SpinCullerSleepsFarSpinnersAndWakesThemWhereTheyWouldBe) {
  pf::GameObject& eye = obj("Eye");
  eye.add<pf::Camera>();
  pf::GameObject& near = obj("Near", {10, 0, 0});
  pf::GameObject& far = obj("Far", {500, 0, 0});
  pf::GameObject& gone = obj("Gone", {600, 0, 0});
  for (pf::GameObject* o : {&near, &far, &gone}) o->add<Rotate>();
  pf::GameObject& group = obj("Coins");
  auto& culler = group.add<SpinCuller>();
  culler.spinners = {&near, &far, &gone};
  frames(2);
  eng.destroy(&gone);
  const Pose far_before = Pose::of(far);
  run_seconds(1);
  EXPECT_TRUE(near.get<Rotate>()->enabled());
  EXPECT_FALSE(far.get<Rotate>()->enabled());
  EXPECT_EQ(far_before.change_from(Pose::of(far)), 0.0f) << "asleep, it stands still";

  eye.transform().set_position({480, 0, 0});
  frames(1);
  EXPECT_TRUE(far.get<Rotate>()->enabled());
  EXPECT_NEAR(far.get<Rotate>()->angle.y, near.get<Rotate>()->angle.y, 2.0f) << "woken where it would be";
  const float woke = far.get<Rotate>()->angle.y;
  run_seconds(0.5f);
  EXPECT_NEAR(far.get<Rotate>()->angle.y - woke, 50, 0.1f) << "and turns on";
  EXPECT_FALSE(near.get<Rotate>()->enabled()) << "the near one is far now";
}

// [SWITCHES]

struct SwitchCase {
  const char* name;
  bool starts_active;
  bool in_enable, in_disable;
  bool ends_active;
};

class SwitchTest : public MotionTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, ExecuteEnablesThenDisables) {
  const SwitchCase& c = GetParam();
  pf::GameObject& thing = obj("Thing");
  thing.set_active(c.starts_active);
  auto& sw = obj("Switch").add<EnableDisableObjects>();
  // The null entries, one after the object and one before it, show that an empty slot is passed
  // over and does not end the list.
  if (c.in_enable) sw.EnableObjects = {&thing, nullptr};
  if (c.in_disable) sw.DisableObjects = {nullptr, &thing};
  // The enable list is worked through before the disable list, so an object in both ends inactive
  // whether it started on or off.
  sw.Execute();
  EXPECT_EQ(thing.active_self(), c.ends_active);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SwitchTest,
    ::testing::Values(SwitchCase{"EnableOnly", false, true, false, true},
                      SwitchCase{"DisableOnly", true, false, true, false},
                      SwitchCase{"BothEndsInactive", false, true, true, false},
                      SwitchCase{"BothFromActive", true, true, true, false},
                      SwitchCase{"NeitherUntouched", false, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MotionTest, DestroyObjectLeavesItsEffectWhereItStoodAfterItsDuration) {
  pf::GameObject& crate = obj("Crate", {4, 1, -2});
  crate.transform().set_euler_angles({0, 30, 0});
  pf::ObjRef ref = &crate;
  crate.add<DestroyObjectC>().Effect = "MotionTestEffect";
  // 87 frames, just short of the default 1.5 seconds; the six frames that follow bring it to 1.55.
  // Crate and effect change places between the two checks.
  run_seconds(1.45f);
  EXPECT_TRUE(ref);
  EXPECT_EQ(eng.find_with_tag("Effect"), nullptr);
  run_seconds(0.1f);
  EXPECT_FALSE(ref);
  pf::GameObject* fx = eng.find_with_tag("Effect");
  ASSERT_NE(fx, nullptr);
  // The effect takes over the crate's position and rotation, although the crate itself is gone by
  // the time this is read.
  EXPECT_EQ(fx->transform().position(), (Vec3{4, 1, -2}));
  EXPECT_LT(angle_between(fx->transform().rotation(), pf::Quat::euler({0, 30, 0})), 0.01f);
}

TEST_F(MotionTest, DestroyObjectWithoutAnEffectOnlyGoes) {
  pf::ObjRef ref = &obj("Crate");
  // The only setting made here is the time; Effect is left unset, and the crate must still go.
  ref->add<DestroyObjectC>().duration = 0.2f;
  run_seconds(0.25f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(eng.find_with_tag("Effect"), nullptr);
}

TEST_F(MotionTest, TimedRemovalsFollowGameTime) {
  pf::GameObject& tip = obj("Tip");
  tip.add<HideAfterDelay>();
  // The popup is destroyed, so it is watched through a reference that can turn empty; the tip is
  // only switched off and can be held directly.
  pf::ObjRef popup = &obj("PlusTwenty");
  popup->add<ImageUpffect>();
  run_seconds(2.9f);
  EXPECT_TRUE(popup);
  run_seconds(0.2f);
  EXPECT_FALSE(popup) << "gone after 3 seconds";
  EXPECT_TRUE(tip.active_self());
  eng.set_time_scale(0);
  // At this point 3.1 seconds of game time have passed. If the paused two seconds counted, the tip
  // would be hidden at 5.1 already; as it is, one more second brings it to 4.1.
  run_seconds(2);
  EXPECT_TRUE(tip.active_self()) << "the wait stops while paused";
  eng.set_time_scale(1);
  run_seconds(1);
  EXPECT_FALSE(tip.active_self()) << "hidden after 4 seconds of game time";
}

TEST_F(MotionTest, ContentAnimationStopsTheAnimatorOnItsObject) {
  pf::GameObject& banner = obj("Banner");
  auto& anim = banner.add<pf::Animator>();
  auto& stop = banner.add<contentanimofff>();
  const pf::OpInfo* op = stop.class_info()->op("contentanimation");
  ASSERT_NE(op, nullptr);
  // Called through the class registry by its registered name and not as a C++ method, so the test
  // also covers the registration.
  op->call(stop, 0);
  EXPECT_FALSE(anim.enabled);
}

// [CROWD]

struct CrowdCase {
  const char* tag;
  bool heard_inside;
};

class CrowdTest : public MotionTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdTest, TheCrowdIsHeardWhileThePlayerIsInside) {
  const CrowdCase& c = GetParam();
  pf::GameObject& crowd = obj("CrowdSound");
  auto& cheer = crowd.add<pf::AudioSource>();
  cheer.clip = "crowd";
  // Off at the start, so that only entering the zone can switch it on.
  cheer.set_enabled(false);
  pf::GameObject& zone = obj("Zone");
  auto& box = zone.add<pf::BoxCollider>();
  box.is_trigger = true;
  box.size = {4, 4, 4};
  // The script sits on the zone that is entered but switches the sound on another object.
  zone.add<audincesound>().audiosource = &crowd;

  pf::GameObject& rider = obj("Rider", {10, 0, 0});
  rider.set_tag(c.tag);
  rider.add<pf::SphereCollider>();
  // Kinematic, so gravity does not carry the rider off and it stays where the test puts it.
  rider.add<pf::Rigidbody>().is_kinematic = true;
  frames(3);
  EXPECT_FALSE(cheer.enabled());
  // The zone reaches 2 units each way from the origin, so this is inside and x = 10 is well
  // outside. Three frames after each move give the physics time to notice it.
  rider.transform().set_position({0, 0, 0});
  frames(3);
  EXPECT_EQ(cheer.enabled(), c.heard_inside);
  rider.transform().set_position({10, 0, 0});
  frames(3);
  // Leaving silences the crowd for a player; for any other tag it was silent throughout.
  EXPECT_FALSE(cheer.enabled());
}

INSTANTIATE_TEST_SUITE_P(Riders, CrowdTest,
                         ::testing::Values(CrowdCase{"Player", true}, CrowdCase{"Enemy", false}),
                         [](const auto& p) { return std::string(p.param.tag); });

}  // namespace
