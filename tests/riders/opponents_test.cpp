// The computer riders on a small track of their own: the waypoint chain, a waypoint that names
// no successor, an empty target, pause and slow motion, the speed limits, the bike package's
// speed value, wheel spin and the finish jump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/opponents.h"

namespace {

using pf::Vec3;

// Time moves only through this fixed step, so distances can be worked out by hand: at time scale
// 1, 60 frames are one second and a rider with Speed 16 covers 16 units.
constexpr float kFrame = 1.0f / 60;

struct OpponentTest : ::testing::Test {
  pf::Engine eng;

  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // A null next adds no NextActivate at all, which is a different case from a NextActivate whose
  // Target is empty; a test that wants the second adds the component itself.
  pf::GameObject& waypoint(const std::string& name, Vec3 at, pf::GameObject* next = nullptr) {
    auto& w = eng.create_object(name);
    w.set_tag("WayPoint");
    w.transform().set_position(at);
    auto& box = w.add<pf::BoxCollider>();
    box.size = {3, 3, 3};
    box.is_trigger = true;
    if (next) w.add<NextActivate>().Target = next;
    return w;
  }
  // A rider with what waypoints need to see it: a collider on a kinematic body.
  pf::GameObject& rider(const std::string& name, Vec3 at) {
    auto& o = eng.create_object(name);
    // Speed limits react to this tag, so a test that needs a body they ignore overwrites it after
    // the call.
    o.set_tag("Enemy");
    o.transform().set_position(at);
    o.add<pf::CapsuleCollider>().radius = 0.4f;
    o.add<pf::Rigidbody>().is_kinematic = true;
    return o;
  }
  // Speed keeps its default, and the distances below count on that being 10 units a second. The
  // rider's object is reached through the returned component.
  patrolling& horse(Vec3 at, pf::GameObject* first) {
    auto& p = rider("HorseRival", at).add<patrolling>();
    p.Target = first;
    return p;
  }
  // How squarely it faces a point: 1 straight at it.
  static float facing(const pf::GameObject& o, const pf::GameObject& at) {
    // The two must stand apart, since a zero difference has no direction to normalize.
    Vec3 to = (at.transform().position() - o.transform().position()).normalized();
    // Both vectors have length 1, so this is the cosine of the angle between them: 0 is side-on,
    // -1 is facing away. A tolerance of 1e-4 around 1 allows about 0.8 degrees.
    return pf::dot(o.transform().forward(), to);
  }
};

TEST_F(OpponentTest, FollowsTheChainAndStaysAtItsEnd) {
  // Built from the end backwards, because a waypoint takes a pointer to its successor.
  auto& c = waypoint("C", {10, 0, 30});
  auto& b = waypoint("B", {10, 0, 10}, &c);
  auto& a = waypoint("A", {0, 0, 10}, &b);
  patrolling& p = horse({0, 0, 0}, &a);
  frames(60);  // 10 units: at A, now heading for B
  EXPECT_EQ(p.Target.get(), &b);
  EXPECT_NEAR(facing(p.object(), b), 1, 1e-4f);
  // Two more seconds are 20 units: past B and on the 20-unit leg to C, but not yet there, so the
  // facing check still has a direction to measure.
  frames(120);
  EXPECT_EQ(p.Target.get(), &c);
  EXPECT_NEAR(facing(p.object(), c), 1, 1e-4f);
  // Another 40 units of travel is more than the way left. C names no successor, so the target must
  // stay and the horse must come to rest on it.
  frames(240);
  EXPECT_EQ(p.Target.get(), &c);
  Vec3 at = p.object().transform().position();
  EXPECT_NEAR(pf::distance(at, c.transform().position()), 0, 1e-4f);
}

TEST_F(OpponentTest, NeverStepsPastItsTarget) {
  // A plain object without a trigger: no contact can interfere, and only the length of the step
  // decides where the horse ends.
  auto& a = eng.create_object("Far");
  a.transform().set_position({0, 0, 1.05f});
  patrolling& p = horse({0, 0, 0}, &a);
  // One frame at this speed is 100 / 60 = 1.67 units, while the target is 1.05 away. An unlimited
  // step would overshoot by about 0.62.
  p.Speed = 100;
  frames(1);
  EXPECT_EQ(p.object().transform().position(), a.transform().position());
}

TEST_F(OpponentTest, AWaypointWithoutSuccessorKeepsTheTargetButTurnsToIt) {
  auto& goal = waypoint("Goal", {0, 5, 40});
  waypoint("Bare", {0, 0, 10});                           // no NextActivate
  auto& empty = waypoint("Empty", {0, 0, 20}, nullptr);  // a NextActivate with no target
  empty.add<NextActivate>();
  patrolling& p = horse({6, 0, 0}, &goal);
  // With no speed of its own the horse goes only where the test puts it, so any turn must come
  // from the waypoint contact. It starts at x = 6, outside both boxes.
  p.Speed = 0;
  // Put it inside the bare waypoint: the contact turns it to face the goal, which lies higher.
  p.object().transform().set_position({0, 0, 10});
  frames(2);
  EXPECT_EQ(p.Target.get(), &goal);
  Vec3 fwd = p.object().transform().forward();
  // From (0, 0, 10) to (0, 5, 40) is (0, 5, 30), a climb of about 9.5 degrees. A horse that stayed
  // level would score only 0.986 and fail the check.
  Vec3 want = (goal.transform().position() - Vec3{0, 0, 10}).normalized();
  EXPECT_NEAR(pf::dot(fwd, want), 1, 1e-4f);  // pitched up towards it too
  p.object().transform().set_position({0, 0, 20});
  frames(2);
  // The empty Target of the second waypoint must not be copied over the rider's own, or the horse
  // would lose its goal.
  EXPECT_EQ(p.Target.get(), &goal);
}

TEST_F(OpponentTest, WithoutATargetOrWhenStoppedItStands) {
  patrolling& p = horse({1, 0, 1}, nullptr);
  frames(30);
  EXPECT_EQ(p.object().transform().position(), (Vec3{1, 0, 1}));
  auto& a = eng.create_object("A");
  a.transform().set_position({1, 0, 50});
  // Now there is somewhere to go, so the moving flag alone has to hold the horse in place.
  p.Target = &a;
  p.moving = false;
  frames(30);
  EXPECT_EQ(p.object().transform().position(), (Vec3{1, 0, 1}));
}

TEST_F(OpponentTest, FrozenWhilePausedAndHalfSpeedInSlowMotion) {
  auto& far = eng.create_object("Far");
  far.transform().set_position({0, 0, 1000});
  patrolling& p = horse({0, 0, 0}, &far);
  auto bike_root = &rider("BikeRival", {5, 0, 0});
  // Bike is left unset here: the rider's own movement has to work without a bike package.
  auto& ai = bike_root->add<BikeAi>();
  auto& far2 = eng.create_object("Far2");
  far2.transform().set_position({5, 0, 1000});
  ai.Target = &far2;
  ai.Speed = 16;
  struct Phase {
    float scale;
    float horse_units, bike_units;  // in one real second
  };
  // The pause sits between the two moving phases, so the last one also shows that motion resumes.
  // At scale 0.5 the bike covers 16 * 0.5 = 8 units in the same 60 frames.
  for (Phase ph : {Phase{1, 10, 16}, Phase{0, 0, 0}, Phase{0.5f, 5, 8}}) {
    SCOPED_TRACE(ph.scale);
    eng.set_time_scale(ph.scale);
    float hz = p.object().transform().position().z, bz = bike_root->transform().position().z;
    frames(60);
    EXPECT_NEAR(p.object().transform().position().z - hz, ph.horse_units, 0.01f);
    EXPECT_NEAR(bike_root->transform().position().z - bz, ph.bike_units, 0.01f);
  }
}

TEST_F(OpponentTest, WalkIsSetAtTheStartSignal) {
  auto& p = horse({0, 0, 0}, nullptr);
  auto& anim = p.object().add<pf::Animator>();
  p.Anim = &anim;
  // While the component is disabled, running frames must leave walk unset; one frame after
  // enabling is enough to set it. The missing target shows that walk does not depend on having
  // one.
  p.set_enabled(false);
  frames(2);
  EXPECT_FALSE(anim.get_bool("walk"));
  p.set_enabled(true);
  frames(1);
  EXPECT_TRUE(anim.get_bool("walk"));
}

// ---- bikes ----

struct BikeRig {
  BikeAi* ai;
  pf::MotorbikeController* pkg;
};

// The rider carries BikeAi and the child object carries the package, as two separate objects
// joined by the Bike reference. The returned pointers are borrowed and last only as long as those
// objects.
BikeRig bike_opponent(OpponentTest& t, const std::string& name, Vec3 at) {
  pf::GameObject& root = t.rider(name, at);
  pf::GameObject& bike = t.eng.create_object(name + "Bike", &root);
  auto& pkg = bike.add<pf::MotorbikeController>();
  pkg.ridden = false;
  auto& ai = root.add<BikeAi>();
  ai.Bike = &bike;
  return {&ai, &pkg};
}

TEST_F(OpponentTest, BikeAiTakesThePackageAndGivesItTheRaceSpeedValue) {
  BikeRig r = bike_opponent(*this, "Rival", {0, 0, 0});
  // Read before the first frame, while the package still has its own default; the first frame
  // finds the package through Bike and replaces 100 with 50.
  EXPECT_EQ(r.pkg->speed, 100);
  frames(1);
  EXPECT_EQ(r.ai->bikeScript.get(), r.pkg);
  EXPECT_EQ(r.pkg->speed, 50);
  r.ai->SetPlayer(0);
  EXPECT_EQ(r.pkg->speed, 0);
  // Only the 0 above stops the package. A value of -7 brings back 50, so the argument is not
  // itself used as the speed.
  r.ai->SetPlayer(-7);
  EXPECT_EQ(r.pkg->speed, 50);
  r.ai->BikeAccelForward(0.75f);
  EXPECT_EQ(r.pkg->accel_input, 0.75f);
}

TEST_F(OpponentTest, TheUnriddenBikeRollsItsWheelsWithTheMotionItIsGiven) {
  BikeRig r = bike_opponent(*this, "Rival", {0, 0, 0});
  auto& wheel = eng.create_object("Wheel", &r.pkg->object());
  r.pkg->wheels = {&wheel};
  r.pkg->wheel_radius = 0.5f;
  auto& far = eng.create_object("Far");
  far.transform().set_position({0, 0, 1000});
  r.ai->Target = &far;
  r.ai->Speed = 16;
  // One frame more than the 30 counted in the expected angle: the first frame adds no roll. A
  // frame is worth about 30.6 degrees here, far more than the tolerance, so the count matters.
  frames(31);
  EXPECT_NEAR(r.pkg->forward_speed, 16, 0.01f);
  // 16 units a second on a wheel of radius 0.5: 32 radians a second.
  pf::Quat q = wheel.transform().local_rotation();
  // For a unit quaternion w is the cosine of half the angle. The absolute value folds the result
  // into 0 to 180 degrees, and the min keeps a rounding error above 1 from making acos return NaN.
  float turned = 2 * std::acos(std::min(1.0f, std::fabs(q.w))) * pf::kRad2Deg;
  float expect = std::fmod(30 * kFrame * 32 * pf::kRad2Deg, 360.0f);
  // Thirty frames give 16 radians, or 916.7 degrees, which leaves 196.7 after whole turns. The
  // quaternion reads that as 163.3, so both sides are folded the same way; the direction of spin
  // is not tested.
  EXPECT_NEAR(std::min(turned, 360 - turned), std::min(expect, 360 - expect), 1.0f);
}

TEST_F(OpponentTest, SpeedLimitsChangeBothBikesWhicheverTouches) {
  BikeRig a = bike_opponent(*this, "RivalA", {0, 0, -3});
  BikeRig b = bike_opponent(*this, "RivalB", {50, 0, 0});
  auto make_limit = [&](const std::string& name, Vec3 at) -> speedlimit& {
    auto& o = eng.create_object(name);
    o.transform().set_position(at);
    auto& box = o.add<pf::BoxCollider>();
    box.size = {2, 2, 2};
    box.is_trigger = true;
    auto& s = o.add<speedlimit>();
    // Both bikes are listed, so B can change although it has no target and stays 50 units from
    // either trigger.
    s.Enemy = {&a.ai->object(), &b.ai->object()};
    return s;
  };
  // The two limits are set up alike apart from name and place, yet point12 gives 10 and point7
  // gives 16.
  make_limit("point12", {0, 0, 0});
  make_limit("point7", {0, 0, 20});
  auto& far = eng.create_object("Far");
  far.transform().set_position({0, 0, 1000});
  a.ai->Target = &far;
  a.ai->Speed = 16;
  b.ai->Speed = 16;
  // At 16 units a second 20 frames cover at most 5.3 units, enough to enter the trigger 3 units
  // ahead but far from the one at 20.
  frames(20);  // A crosses point12
  EXPECT_EQ(a.ai->Speed, 10);
  EXPECT_EQ(b.ai->Speed, 10);
  // At the reduced speed of 10 this is about 23 units, enough to reach point7.
  frames(140);  // and then point7
  EXPECT_EQ(a.ai->Speed, 16);
  EXPECT_EQ(b.ai->Speed, 16);
}

TEST_F(OpponentTest, OnlyEnemiesTripASpeedLimit) {
  BikeRig a = bike_opponent(*this, "RivalA", {40, 0, 0});
  // Neither 10 nor 16, so a change by either kind of limit would show.
  a.ai->Speed = 3;
  auto& o = eng.create_object("point12");
  auto& box = o.add<pf::BoxCollider>();
  box.size = {2, 2, 2};
  box.is_trigger = true;
  o.add<speedlimit>().Enemy = {&a.ai->object()};  // one entry only: no second bike to change
  auto& visitor = rider("Visitor", {0, 0, 0});
  visitor.set_tag("Player");
  frames(3);
  EXPECT_EQ(a.ai->Speed, 3);
  a.ai->object().transform().set_position({0, 0, 0});
  frames(3);
  EXPECT_EQ(a.ai->Speed, 10);
}

// ---- wheels and the finish jump ----

TEST_F(OpponentTest, WheelRotateSpinsFourHundredDegreesASecondPerAxis) {
  auto& spinner = eng.create_object("Spinner");
  auto& w1 = eng.create_object("W1");
  auto& w2 = eng.create_object("W2");
  auto& wr = spinner.add<wheelRotate>();
  wr.Wheels = {&w1, &w2};
  wr.X = true;
  frames(9);  // 0.15 s: 60 degrees
  for (auto* w : {&w1, &w2}) EXPECT_NEAR(w->transform().local_euler_angles().x, 60, 0.05f);
  wr.X = false;
  wr.Y = true;
  // A larger speed turns the wheel more slowly, because it divides: 0.15 s * 400 / 2 = 30 degrees.
  wr.speed = 2;
  // Clears the earlier turn about x, which would otherwise mix into the y angle read below.
  w1.transform().set_local_rotation({});
  frames(9);  // 30 degrees about y
  EXPECT_NEAR(w1.transform().local_euler_angles().y, 30, 0.05f);
  eng.set_time_scale(0);
  frames(9);
  EXPECT_NEAR(w1.transform().local_euler_angles().y, 30, 0.05f);
}

TEST_F(OpponentTest, GroundcheckJumpsAtTheFinishCheckPointAndStaysJumping) {
  auto& r = rider("Rival", {0, 0, -5});
  auto& anim = r.add<pf::Animator>();
  // Set beforehand, so the first check proves that the flag is actively cleared and not merely
  // unset.
  anim.set_bool("jump", true);
  r.add<groundcheck>();
  // Same tag and same trigger box as the finish below, so only the name can tell them apart.
  auto& other = waypoint("NotTheFinish", {0, 0, 0});
  (void)other;
  frames(1);
  EXPECT_FALSE(anim.get_bool("jump"));
  r.transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_FALSE(anim.get_bool("jump"));
  auto& finish = waypoint("CheckFinishPoint", {0, 0, 10});
  (void)finish;
  r.transform().set_position({0, 0, 10});
  frames(2);
  EXPECT_TRUE(anim.get_bool("jump"));
  // Twenty units beyond the finish the contact is over, and leaving it must not clear the flag.
  r.transform().set_position({0, 0, 30});
  frames(5);
  EXPECT_TRUE(anim.get_bool("jump"));
}

}  // namespace
