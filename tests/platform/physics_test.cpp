// Colliders, trigger contacts, free bodies, the character mover, ray casts and overlap spheres.
//
// Sections (search for the name in brackets):
//   [LISTENER]  what a test object heard, and the steps the tests run
//   [TRIGGERS]  trigger contacts
//   [BODIES]    free bodies
//   [MOVER]     the character mover
//   [QUERIES]   ray casts and overlap spheres
//   [SHAPES]    world bounds, true shapes, the collider count
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

// [LISTENER]

using pf::Vec3;

// What one object's behaviours heard; kept outside the behaviour so it outlives it.
struct Heard {
  // A contact's first step counts as an enter and not also as a stay, so five steps of overlap
  // read as enter 1, stay 4.
  int enter = 0, stay = 0, exit = 0;
  // Enters and exits in the order heard, each with the name of the object holding the other side's
  // collider. Stays are left out, so whole logs can be compared without regard to how long a
  // contact lasted.
  std::vector<std::string> log;
  std::vector<pf::MoverHit> hits;
};

// Writes what it hears through a pointer it does not own, so a test can still read the counts
// after the object and its behaviours have been destroyed.
class Listener : public pf::Behaviour {
 public:
  explicit Listener(Heard* h) : heard_(h) {}
  std::string_view type_name() const override { return "PhysicsListener"; }
  void on_trigger_enter(pf::Collider& c) override {
    ++heard_->enter;
    heard_->log.push_back("enter " + c.object().name());
  }
  void on_trigger_stay(pf::Collider&) override { ++heard_->stay; }
  void on_trigger_exit(pf::Collider& c) override {
    ++heard_->exit;
    heard_->log.push_back("exit " + c.object().name());
  }
  // The hit is copied, so tests can inspect it after move() has returned; the collider inside it
  // is still a plain pointer.
  void on_mover_hit(const pf::MoverHit& h) override { heard_->hits.push_back(h); }

 private:
  Heard* heard_;
};

// Runs frames of 1/60 s until `n` physics steps have run.
void run_steps(pf::Engine& eng, int n) {
  // The figures in these tests rest on a step of 0.02 s, longer than a 1/60 s frame, so some
  // frames run no step. Adding up steps_last_frame() instead of counting frames is what lets tests
  // expect exact numbers of stays and exact distances.
  for (int done = 0; done < n;) {
    eng.frame(1.0f / 60);
    done += eng.steps_last_frame();
  }
}

// Compares component by component, so the tolerance applies to each axis and not to the length of
// the difference.
void expect_near(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

enum class Shape { box, sphere, capsule };

// The extent is the full height, whatever the shape: an extent of 1 reaches 0.5 above and below
// the centre for all three. The capsule is slimmer sideways, with a radius of 0.25 for an extent
// of 1. Callers that use one expected height for all shapes depend on this.
pf::Collider& add_shape(pf::GameObject& o, Shape s, float extent) {
  switch (s) {
    case Shape::box: {
      auto& c = o.add<pf::BoxCollider>();
      c.size = Vec3::one() * extent;
      return c;
    }
    case Shape::sphere: {
      auto& c = o.add<pf::SphereCollider>();
      c.radius = extent * 0.5f;
      return c;
    }
    case Shape::capsule: {
      auto& c = o.add<pf::CapsuleCollider>();
      c.radius = extent * 0.25f;
      c.height = extent;
      return c;
    }
  }
  // Reached just for a value outside the enumerators; it gives the function a return on that path
  // too.
  return o.add<pf::BoxCollider>();
}

// With the default extent of 2, a box gate reaches 1 m from pos along each axis, the figure the
// distances in the trigger tests are worked from.
pf::GameObject& trigger_at(pf::Engine& eng, const char* name, Vec3 pos, Shape s = Shape::box, float extent = 2) {
  auto& o = eng.create_object(name);
  o.transform().set_position(pos);
  add_shape(o, s, extent).is_trigger = true;
  return o;
}

// Without a Rigidbody this is static geometry. The position is the box's centre and the size its
// full extents, so a ground 1 m thick centred at y = -0.5 has its top at 0.
pf::GameObject& solid_box(pf::Engine& eng, const char* name, Vec3 pos, Vec3 size) {
  auto& o = eng.create_object(name);
  o.transform().set_position(pos);
  o.add<pf::BoxCollider>().size = size;
  return o;
}

// What moves into a trigger: the side a contact needs.
enum class Visitor { body_sphere, body_capsule, kinematic_box, mover, body_on_parent };

// Gravity is off, or the body kinematic, so a visitor stays where it was put until the test moves
// it. The object returned is the one to move and to listen on, even where the collider sits on a
// child.
pf::GameObject& visitor_at(pf::Engine& eng, Visitor v, Vec3 pos) {
  auto& o = eng.create_object("Visitor");
  o.transform().set_position(pos);
  switch (v) {
    case Visitor::body_sphere:
      o.add<pf::Rigidbody>().use_gravity = false;
      o.add<pf::SphereCollider>();
      break;
    case Visitor::body_capsule:
      o.add<pf::Rigidbody>().use_gravity = false;
      o.add<pf::CapsuleCollider>();
      break;
    case Visitor::kinematic_box:
      o.add<pf::Rigidbody>().is_kinematic = true;
      o.add<pf::BoxCollider>();
      break;
    case Visitor::mover:
      o.add<pf::CharacterController>();
      break;
    case Visitor::body_on_parent: {
      // The collider is on a child; the body on the object carries it.
      o.add<pf::Rigidbody>().use_gravity = false;
      auto& child = eng.create_object("VisitorPart", &o);
      child.add<pf::SphereCollider>();
      break;
    }
  }
  return o;
}

// [TRIGGERS]

TEST(PhysicsTriggers, EnterOnceStayEveryStepExitOnce) {
  const Shape shapes[] = {Shape::box, Shape::sphere, Shape::capsule};
  const Visitor visitors[] = {Visitor::body_sphere, Visitor::body_capsule, Visitor::kinematic_box, Visitor::mover,
                              Visitor::body_on_parent};
  // All 15 pairings run in an engine of their own, so no contact carries over; the trace names the
  // pairing by its enum numbers.
  for (Shape shape : shapes)
    for (Visitor visitor : visitors) {
      SCOPED_TRACE("trigger shape " + std::to_string(static_cast<int>(shape)) + ", visitor " +
                   std::to_string(static_cast<int>(visitor)));
      pf::Engine eng;
      Heard gate_heard, visitor_heard;
      trigger_at(eng, "Gate", {0, 0, 0}, shape).add<Listener>(&gate_heard);
      // An offset of 0.3 overlaps even the slimmest gate, the capsule with radius 0.5, without
      // putting the two centres on one point.
      auto& v = visitor_at(eng, visitor, {0.3f, 0, 0});
      v.add<Listener>(&visitor_heard);

      run_steps(eng, 5);
      // Both sides must hear the same: the enter comes on step one and stays on steps two to five.
      for (Heard* h : {&gate_heard, &visitor_heard}) {
        EXPECT_EQ(h->enter, 1);
        EXPECT_EQ(h->stay, 4);
        EXPECT_EQ(h->exit, 0);
      }
      // The gate is told of the collider, which may sit on a part of the visitor.
      std::string part = v.get_in_children<pf::Collider>()->object().name();
      EXPECT_EQ(gate_heard.log, std::vector<std::string>{"enter " + part});
      EXPECT_EQ(visitor_heard.log, std::vector<std::string>{"enter Gate"});

      // Far outside the gate in one jump. The step that finds the contact gone gives an exit and
      // no stay, so the stay count remains 4 over these three steps.
      v.transform().set_position({50, 0, 0});
      run_steps(eng, 3);
      for (Heard* h : {&gate_heard, &visitor_heard}) {
        EXPECT_EQ(h->enter, 1);
        EXPECT_EQ(h->stay, 4);
        EXPECT_EQ(h->exit, 1);
      }
      // The extra parentheses keep the macro from splitting its arguments at the comma inside the
      // braces.
      EXPECT_EQ(visitor_heard.log, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    }
}

// The gate's half size of 1 and the ball's radius of 0.5 make an overlap from x = -1.5 to 1.5. At
// 0.2 m a step that is 15 steps: one enter, then 14 stays. The tolerance of one allows for a step
// that lands at the edge.
TEST(PhysicsTriggers, BodyPassingThroughEntersAndExitsOnce) {
  pf::Engine eng;
  Heard heard;
  trigger_at(eng, "Gate", {0, 0, 0});
  auto& ball = eng.create_object("Ball");
  ball.transform().set_position({-6, 0, 0});
  auto& rb = ball.add<pf::Rigidbody>();
  rb.use_gravity = false;
  rb.velocity = {10, 0, 0};
  ball.add<pf::SphereCollider>();
  ball.add<Listener>(&heard);
  run_steps(eng, 100);  // 20 m: through and well past
  EXPECT_EQ(heard.enter, 1);
  EXPECT_EQ(heard.exit, 1);
  // Overlapping while the centre is within 1.5 m of the gate's: 3 m at 0.2 m a step.
  EXPECT_NEAR(heard.stay, 14, 1);
  // 100 steps of 0.2 m from -6 end at 14, so the trigger took no speed from the ball.
  EXPECT_NEAR(ball.transform().position().x, 14, 1e-3);
}

// Two static colliders overlap fully at the origin, yet neither side hears anything, because a
// contact needs a body or a mover on at least one side. This holds for a solid and for a second
// trigger alike.
TEST(PhysicsTriggers, NoContactWithoutABodyOrMoverOnEitherSide) {
  struct Case {
    const char* name;
    bool other_is_trigger;
  };
  for (Case c : {Case{"solid", false}, Case{"trigger", true}}) {
    SCOPED_TRACE(c.name);
    pf::Engine eng;
    Heard a, b;
    trigger_at(eng, "Gate", {0, 0, 0}).add<Listener>(&a);
    auto& other = eng.create_object("Other");
    other.add<pf::SphereCollider>().is_trigger = c.other_is_trigger;
    other.add<Listener>(&b);
    run_steps(eng, 5);
    EXPECT_EQ(a.enter + a.stay + a.exit, 0);
    EXPECT_EQ(b.enter + b.stay + b.exit, 0);
  }
}

// The visitor has a body and overlaps the crate, so the lack of a trigger is the one thing left to
// explain the silence.
TEST(PhysicsTriggers, SolidAgainstSolidIsNoTriggerContact) {
  pf::Engine eng;
  Heard heard;
  solid_box(eng, "Crate", {0, 0, 0}, Vec3::one() * 2);
  visitor_at(eng, Visitor::kinematic_box, {0.3f, 0, 0}).add<Listener>(&heard);
  run_steps(eng, 3);
  EXPECT_EQ(heard.enter + heard.stay + heard.exit, 0);
}

// How a contact ends, and which side hears the exit.
TEST(PhysicsTriggers, ContactEndsWhenASideStopsCounting) {
  struct Case {
    const char* name;
    // Called once, after three steps, to end a running contact in the case's own way.
    std::function<void(pf::Engine&, pf::GameObject& gate, pf::GameObject& visitor)> end;
    // A side whose object was deactivated or destroyed hears no exit. When just a collider or the
    // body goes, both objects are still there to listen, so both hear it.
    int gate_exits, visitor_exits;
    int stays;  // each side's: two before the end, one more when it takes effect at the frame's end
  };
  const Case cases[] = {
      {"gate deactivated", [](pf::Engine&, pf::GameObject& g, pf::GameObject&) { g.set_active(false); }, 0, 1, 2},
      {"visitor deactivated", [](pf::Engine&, pf::GameObject&, pf::GameObject& v) { v.set_active(false); }, 1, 0, 2},
      {"gate's parent deactivated",
       [](pf::Engine&, pf::GameObject& g, pf::GameObject&) { g.parent()->set_active(false); }, 0, 1, 2},
      {"gate collider disabled",
       [](pf::Engine&, pf::GameObject& g, pf::GameObject&) { g.get<pf::Collider>()->enabled = false; }, 1, 1, 2},
      {"gate destroyed at frame end", [](pf::Engine& e, pf::GameObject& g, pf::GameObject&) { e.destroy(&g); }, 0,
       1, 3},
      {"gate destroyed at once", [](pf::Engine& e, pf::GameObject& g, pf::GameObject&) { e.destroy_immediate(&g); },
       0, 1, 2},
      {"visitor destroyed at frame end", [](pf::Engine& e, pf::GameObject&, pf::GameObject& v) { e.destroy(&v); }, 1,
       0, 3},
      {"gate collider destroyed",
       [](pf::Engine& e, pf::GameObject& g, pf::GameObject&) { e.destroy(g.get<pf::Collider>()); }, 1, 1, 3},
      {"visitor's body destroyed",
       [](pf::Engine& e, pf::GameObject&, pf::GameObject& v) { e.destroy(v.get<pf::Rigidbody>()); }, 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::Engine eng;
    Heard gate_heard, visitor_heard;
    // The gate hangs under a holder so that one case can switch it off through its parent.
    auto& holder = eng.create_object("Holder");
    auto& gate = eng.create_object("Gate", &holder);
    gate.add<pf::BoxCollider>().size = {2, 2, 2};
    gate.get<pf::BoxCollider>()->is_trigger = true;
    gate.add<Listener>(&gate_heard);
    auto& v = visitor_at(eng, Visitor::body_sphere, {0.5f, 0, 0});
    v.add<Listener>(&visitor_heard);
    // One enter and two stays on each side before the contact is ended.
    run_steps(eng, 3);
    // An assert leaves the whole test, not just this case: without a running contact the counts
    // below would mean nothing.
    ASSERT_EQ(gate_heard.enter, 1);
    ASSERT_EQ(visitor_heard.enter, 1);

    c.end(eng, gate, v);
    // More steps than the exit needs, so that a second exit, a late stay or a fresh enter would
    // show in the counts.
    run_steps(eng, 4);
    EXPECT_EQ(gate_heard.exit, c.gate_exits);
    EXPECT_EQ(visitor_heard.exit, c.visitor_exits);
    EXPECT_EQ(gate_heard.stay, c.stays);  // and none once it has ended
    EXPECT_EQ(visitor_heard.stay, c.stays);
    EXPECT_EQ(gate_heard.enter + visitor_heard.enter, 2);
  }
}

TEST(PhysicsTriggers, OnlyEnabledBehavioursHear) {
  pf::Engine eng;
  Heard on, off;
  auto& gate = trigger_at(eng, "Gate", {0, 0, 0});
  gate.add<Listener>(&on);
  // Sits on the same object as the enabled listener, so the contact surely reaches the gate and
  // the disabled behaviour is what stays silent.
  gate.add<Listener>(&off).set_enabled(false);
  visitor_at(eng, Visitor::mover, {0, 0, 0});
  run_steps(eng, 2);
  EXPECT_EQ(on.enter, 1);
  EXPECT_EQ(on.stay, 1);
  EXPECT_EQ(off.enter + off.stay + off.exit, 0);
}

TEST(PhysicsTriggers, StaticTriggerMovedByCodeIsSeen) {
  pf::Engine eng;
  Heard heard;
  auto& gate = trigger_at(eng, "Gate", {30, 0, 0});
  visitor_at(eng, Visitor::body_sphere, {0, 0, 0}).add<Listener>(&heard);
  run_steps(eng, 2);
  EXPECT_EQ(heard.enter, 0);
  // Neither object has moved through physics; the gate has no body and is placed by hand, and the
  // next step must still notice it.
  gate.transform().set_position({0.5f, 0, 0});
  run_steps(eng, 1);
  EXPECT_EQ(heard.enter, 1);
  // The exit below depends on the new size being taken in. At x = 1.4 the shrunken box begins at
  // 1.35, clear of the ball's 0.5, whereas the old 2 m box would begin at 0.4 and still overlap.
  gate.get<pf::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};  // shrunk away from the ball
  gate.transform().set_position({1.4f, 0, 0});
  run_steps(eng, 1);
  EXPECT_EQ(heard.exit, 1);
}

// Gates stand 10 m apart and reach 1.5 m, so a ball can touch one at most. At (231, 0, 170) it is
// 1 m from the centre of T23_17, while the next gate along x does not begin until 238.5.
TEST(PhysicsTriggers, OnlyTheNearTriggerOfManyIsEntered) {
  pf::Engine eng;
  for (int x = 0; x < 50; ++x)
    for (int z = 0; z < 40; ++z) {
      std::string name = "T" + std::to_string(x) + "_" + std::to_string(z);
      auto& t = eng.create_object(name);
      t.transform().set_position({x * 10.0f, 0, z * 10.0f});
      auto& c = t.add<pf::BoxCollider>();
      c.is_trigger = true;
      c.size = {3, 3, 3};
    }
  EXPECT_EQ(eng.physics().collider_count(), 2000u);
  Heard heard;
  visitor_at(eng, Visitor::body_sphere, {231, 0, 170}).add<Listener>(&heard);
  run_steps(eng, 2);
  EXPECT_EQ(heard.log, std::vector<std::string>{"enter T23_17"});
  EXPECT_EQ(heard.stay, 1);
}

TEST(PhysicsTriggers, PreciseShapesNotBoundsDecide) {
  // A box turned 45 degrees: the ball is inside its bounds but clear of its face.
  pf::Engine eng;
  Heard heard;
  // The turned face is 2.26 - 1 = 1.26 m from the origin, more than the ball's radius. The bounds
  // reach 1.41 from the gate's centre, down to x = z = 0.19, so a test on bounds alone would
  // wrongly enter.
  auto& gate = trigger_at(eng, "Gate", {1.6f, 0, 1.6f});
  gate.transform().set_euler_angles({0, 45, 0});
  auto& v = visitor_at(eng, Visitor::body_sphere, {0, 0, 0});  // radius 0.5
  v.add<Listener>(&heard);
  run_steps(eng, 2);
  EXPECT_EQ(heard.enter, 0);
  v.transform().set_position({0.7f, 0, 0.7f});  // 1.27 m from the centre: within 0.5 of the 1 m face
  run_steps(eng, 1);
  EXPECT_EQ(heard.enter, 1);
}

// Gate and crate overlap from the start as two statics, which makes no contact.
TEST(PhysicsTriggers, BodyGainedAtRuntimeStartsContacts) {
  pf::Engine eng;
  Heard heard;
  trigger_at(eng, "Gate", {0, 0, 0}).add<Listener>(&heard);
  auto& crate = eng.create_object("Crate");
  crate.add<pf::BoxCollider>();
  run_steps(eng, 2);
  EXPECT_EQ(heard.enter, 0);
  // Nothing moves here: gaining a body is enough to turn the standing overlap into a contact, so
  // pairs cannot be looked at again just when something has changed place.
  crate.add<pf::Rigidbody>().use_gravity = false;
  run_steps(eng, 2);
  EXPECT_EQ(heard.log, std::vector<std::string>{"enter Crate"});
}

// [BODIES]

TEST(PhysicsBodies, FallOntoGroundAndRest) {
  struct Case {
    Shape shape;
    float rest_y;  // centre height when resting on the ground's top at 0
  };
  // One height fits all three because add_shape makes each 1 m tall.
  for (Case c : {Case{Shape::box, 0.5f}, Case{Shape::sphere, 0.5f}, Case{Shape::capsule, 0.5f}}) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    pf::Engine eng;
    solid_box(eng, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto& body = eng.create_object("Body");
    body.transform().set_position({0, 4, 0});
    auto& rb = body.add<pf::Rigidbody>();
    add_shape(body, c.shape, 1);
    run_steps(eng, 100);  // 2 s: it has landed
    // The fall of 3.5 m takes about 0.85 s, leaving more than a second to settle.
    EXPECT_NEAR(body.transform().position().y, c.rest_y, 1e-3);
    EXPECT_NEAR(rb.velocity.y, 0, 1e-3);
    // The lowest and highest points over another 100 steps catch jitter or slow sinking that a
    // single reading at the end could miss. The start values are such that the first reading
    // replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 100; ++i) {
      run_steps(eng, 1);
      lo = std::min(lo, body.transform().position().y);
      hi = std::max(hi, body.transform().position().y);
    }
    EXPECT_NEAR(lo, c.rest_y, 1e-3);
    EXPECT_NEAR(hi, c.rest_y, 1e-3);
    expect_near(body.transform().position(), {0, c.rest_y, 0});
  }
}

// The ball needs 40 steps at 0.1 m each to bring its centre to x = 4, its radius short of the
// face. Over the full 2 s it covers 4 m along z, so the wall must cost it nothing sideways.
TEST(PhysicsBodies, StoppedByAWallLosingSpeedIntoIt) {
  pf::Engine eng;
  solid_box(eng, "Wall", {5, 0, 0}, {1, 10, 10});  // face at x = 4.5
  auto& ball = eng.create_object("Ball");
  auto& rb = ball.add<pf::Rigidbody>();
  rb.use_gravity = false;
  rb.velocity = {5, 0, 2};
  ball.add<pf::SphereCollider>();
  run_steps(eng, 100);
  EXPECT_NEAR(ball.transform().position().x, 4.0f, 1e-3);
  EXPECT_NEAR(ball.transform().position().z, 4.0f, 1e-3);  // slid on along the wall
  // The speed into the wall is taken away and not turned back: the ball does not bounce.
  EXPECT_NEAR(rb.velocity.x, 0, 1e-4);
  EXPECT_NEAR(rb.velocity.z, 2, 1e-4);
}

// Gravity is on by default, so the kinematic flag and the inactive object are all that keep these
// two from falling.
TEST(PhysicsBodies, KinematicAndInactiveBodiesStayPut) {
  pf::Engine eng;
  auto& k = eng.create_object("Kinematic");
  k.add<pf::Rigidbody>().is_kinematic = true;
  auto& off = eng.create_object("Off");
  off.add<pf::Rigidbody>();
  off.set_active(false);
  run_steps(eng, 10);
  expect_near(k.transform().position(), {0, 0, 0});
  expect_near(off.transform().position(), {0, 0, 0});
}

TEST(PhysicsBodies, FallsUnderGravityWithDrag) {
  pf::Engine eng;
  auto& free_fall = eng.create_object("Free");
  auto& a = free_fall.add<pf::Rigidbody>();
  auto& dragged = eng.create_object("Dragged");
  auto& b = dragged.add<pf::Rigidbody>();
  b.drag = 2;
  run_steps(eng, 50);  // 1 s
  EXPECT_NEAR(a.velocity.y, -9.81f, 1e-3);
  // Each step changes the speed first and then moves by the new speed, so the distance is g * dt *
  // dt * (1 + 2 + ... + 50), about 5.003 m. The textbook half g t squared gives 4.905, which is
  // outside the tolerance, so swapping the two would fail here.
  EXPECT_NEAR(free_fall.transform().position().y, -9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3);
  EXPECT_LT(b.velocity.y, -1);
  EXPECT_GT(b.velocity.y, -9.81f / 2);  // terminal speed under drag 2 is g / 2
}

// [MOVER]

struct MoverScene {
  // A player on wide ground, ready to be moved by hand. The tests call move() directly and run no
  // steps unless they need trigger contacts.
  pf::Engine eng;
  Heard heard;
  // Both pointers refer to things the engine made; the constructor fills them in and nothing here
  // frees them.
  pf::GameObject* player = nullptr;
  pf::CharacterController* cc = nullptr;
  MoverScene() {
    player = &eng.create_object("Player");
    // The capsule is 2 m tall, so its foot is at 0.01. That gap keeps level moves from touching
    // the ground and adding a hit or a flag of their own.
    player->transform().set_position({0, 1.01f, 0});  // the capsule's foot just above the ground
    cc = &player->add<pf::CharacterController>();
    player->add<Listener>(&heard);
    solid_box(eng, "Ground", {0, -0.5f, 0}, {100, 1, 100});
    // One frame of 1/60 s comes before any move; the velocity check expects the distance covered
    // times 60.
    eng.frame(1.0f / 60);
  }
};

TEST(PhysicsMover, StopsAtAWallAndReportsItOncePerMove) {
  MoverScene s;
  auto& wall = solid_box(s.eng, "Wall", {3, 1, 0}, {1, 4, 10});  // face at x = 2.5
  // The mover's radius is 0.5, so it stops with its centre at 2.5 - 0.5 = 2, having covered 2 m of
  // the 5 asked for.
  unsigned flags = s.cc->move({5, 0, 0});
  EXPECT_EQ(flags, pf::kHitSides);
  EXPECT_NEAR(s.player->transform().position().x, 2.0f, 1e-3);
  ASSERT_EQ(s.heard.hits.size(), 1u);
  const pf::MoverHit& hit = s.heard.hits[0];
  EXPECT_EQ(hit.collider, wall.get<pf::Collider>());
  expect_near(hit.normal, {-1, 0, 0});
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);
  // A unit vector, not the 5 m that was asked for.
  expect_near(hit.move_direction, {1, 0, 0});
  EXPECT_FALSE(s.cc->is_grounded);
  // Velocity comes from the distance covered, not the one wanted: 2 m in a frame gives 120 m/s,
  // where the full 5 m would give 300.
  EXPECT_NEAR(s.cc->velocity.x, 2.0f * 60, 0.1);

  // Pushing on: no progress, reported again (once), velocity zero.
  s.cc->move({1, 0, 0});
  EXPECT_NEAR(s.player->transform().position().x, 2.0f, 1e-3);
  EXPECT_EQ(s.heard.hits.size(), 2u);
  EXPECT_NEAR(s.cc->velocity.x, 0, 1e-2);
}

TEST(PhysicsMover, SlidesAlongAWall) {
  MoverScene s;
  // 40 m long, so the player cannot slide off its end.
  solid_box(s.eng, "Wall", {3, 1, 0}, {1, 4, 40});
  // The part of the move into the wall is lost at x = 2 while the part along it is kept whole,
  // giving z = 4. Sliding on against the same wall must not report it a second time.
  s.cc->move({4, 0, 4});
  expect_near(s.player->transform().position(), {2, 1.01f, 4});
  EXPECT_EQ(s.heard.hits.size(), 1u);
}

TEST(PhysicsMover, GroundedWhenStoppedFromBelow) {
  MoverScene s;
  // The foot drops 0.01 to the ground and the rest of the downward push is lost, but the 0.5
  // sideways is kept.
  unsigned flags = s.cc->move({0.5f, -0.5f, 0});
  EXPECT_EQ(flags, pf::kHitBelow);
  EXPECT_TRUE(s.cc->is_grounded);
  expect_near(s.player->transform().position(), {0.5f, 1, 0});
  ASSERT_EQ(s.heard.hits.size(), 1u);
  EXPECT_EQ(s.heard.hits[0].collider->object().name(), "Ground");
  expect_near(s.heard.hits[0].normal, {0, 1, 0});

  s.cc->move({1, 0.01f, 0});  // no push into the ground: not grounded
  EXPECT_FALSE(s.cc->is_grounded);
  // Holds the result of the latest move alone; the ground hit of the move before is gone.
  EXPECT_EQ(s.cc->collision_flags, pf::kMovedFreely);
  expect_near(s.player->transform().position(), {1.5f, 1.01f, 0});
}

TEST(PhysicsMover, CeilingAndCornerFlags) {
  MoverScene s;
  solid_box(s.eng, "Ceiling", {0, 3, 0}, {10, 1, 10});  // underside at 2.5
  solid_box(s.eng, "Wall", {-2, 1, 0}, {1, 10, 10});    // face at -1.5
  // The capsule's top is 1 m above its centre, so the ceiling stops it at y = 1.5, and the wall
  // stops it at x = -1.5 + 0.5 = -1. One move can set several flags, and each collider touched
  // gives a hit.
  unsigned flags = s.cc->move({-2, 1, 0});
  EXPECT_EQ(flags, pf::kHitAbove | pf::kHitSides);
  expect_near(s.player->transform().position(), {-1, 1.5f, 0});
  EXPECT_EQ(s.heard.hits.size(), 2u);
}

TEST(PhysicsMover, FastMoveDoesNotPassThroughAThinWall) {
  MoverScene s;
  solid_box(s.eng, "Glass", {3, 1, 0}, {0.05f, 4, 10});
  // The end point at x = 10 is clear of the glass, so the way there must be tested too. The near
  // face is at 2.975, and the radius brings the stop to 2.475.
  s.cc->move({10, 0, 0});
  EXPECT_NEAR(s.player->transform().position().x, 2.475f, 1e-3);
}

TEST(PhysicsMover, PassesThroughTriggersAndEntersThem) {
  MoverScene s;
  Heard gate_heard;
  trigger_at(s.eng, "Gate", {3, 1, 0}).add<Listener>(&gate_heard);
  // The gate reaches from x = 2 to 4 and the move ends at its centre: not stopped, and with no
  // mover hit.
  s.cc->move({3, 0, 0});
  EXPECT_NEAR(s.player->transform().position().x, 3, 1e-3);
  EXPECT_TRUE(s.heard.hits.empty());
  run_steps(s.eng, 1);
  EXPECT_EQ(gate_heard.log, std::vector<std::string>{"enter Player"});
}

TEST(PhysicsMover, CollidesWithBodiesButNotWithItsOwnParts) {
  MoverScene s;
  auto& part = s.eng.create_object("Shield", s.player);
  // Its front is 1.5 m ahead of the player. If children pushed on the mover's behalf, the crate
  // would stop the player at x = 1 instead of 2.
  part.add<pf::BoxCollider>().size = {3, 3, 3};  // around the player: ignored
  auto& crate = s.eng.create_object("Crate");
  crate.transform().set_position({3, 1, 0});
  crate.add<pf::Rigidbody>().is_kinematic = true;
  crate.add<pf::BoxCollider>();  // face at 2.5
  s.cc->move({3, 0, 0});
  EXPECT_NEAR(s.player->transform().position().x, 2.0f, 1e-3);
  ASSERT_EQ(s.heard.hits.size(), 1u);
  EXPECT_EQ(s.heard.hits[0].collider->object().name(), "Crate");
}

TEST(PhysicsMover, DisabledMoverMovesWithoutColliding) {
  MoverScene s;
  solid_box(s.eng, "Wall", {3, 1, 0}, {1, 4, 10});
  // The wall is the same as in the stopping test, so the switched-off controller is the whole
  // difference: move() still shifts the object, by the full 5 m.
  s.cc->enabled = false;
  EXPECT_EQ(s.cc->move({5, 0, 0}), pf::kMovedFreely);
  EXPECT_NEAR(s.player->transform().position().x, 5, 1e-4);
  EXPECT_TRUE(s.heard.hits.empty());
}

// [QUERIES]

TEST(PhysicsQueries, RaycastFindsTheNearestSolid) {
  pf::Engine eng;
  // Made before Near, so a query that returned the first collider it came upon would not pass by
  // luck.
  solid_box(eng, "Far", {0, 0, 40}, Vec3::one());
  solid_box(eng, "Near", {0, 0, 10}, Vec3::one());
  trigger_at(eng, "Gate", {0, 0, 5});
  pf::RaycastHit hit;
  ASSERT_TRUE(eng.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Near");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4);
  expect_near(hit.point, {0, 0, 9.5f});
  expect_near(hit.normal, {0, 0, -1});

  // The last argument lets triggers count. The gate's front face is at 5 - 1 = 4; by default a ray
  // goes through it, as above.
  ASSERT_TRUE(eng.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, true));
  EXPECT_EQ(hit.collider->object().name(), "Gate");
  EXPECT_NEAR(hit.distance, 4, 1e-4);

  // The face at 9.5 lies beyond a reach of 9. The result pointer may also be left out when a yes
  // or no is enough.
  EXPECT_FALSE(eng.physics().raycast({0, 0, 0}, {0, 0, 1}, 9));
  EXPECT_FALSE(eng.physics().raycast({0, 0, 0}, {0, 0, -1}, 100));
  // From inside Near: it is not hit, Far is.
  ASSERT_TRUE(eng.physics().raycast({0, 0, 10}, {0, 0, 3}, 100, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Far");
  // From z = 10 to Far's face at 39.5. The direction had length 3, so distances are measured in
  // metres and not in lengths of the direction given.
  EXPECT_NEAR(hit.distance, 29.5f, 1e-4);
}

// Rays keep what they found of a moving collider until its chain or its shape changes: a ray
// asked right after either change, with no step between, finds it as it is now.
TEST(PhysicsQueries, RaysFindAMovingColliderAsItIsNow) {
  pf::Engine eng;
  auto& rig = eng.create_object("Rig");
  auto& rider = eng.create_object("Rider");
  rider.set_parent(&rig);
  rider.transform().set_position({0, 0, 10});
  rider.add<pf::Rigidbody>().is_kinematic = true;
  auto& ball = rider.add<pf::SphereCollider>();
  run_steps(eng, 2);
  auto distance_ahead = [&] {
    pf::RaycastHit hit;
    return eng.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, &hit) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance_ahead(), 9.5f, 1e-4f);
  EXPECT_NEAR(distance_ahead(), 9.5f, 1e-4f) << "asked again, unchanged";
  rider.transform().set_position({0, 0, 20});
  EXPECT_NEAR(distance_ahead(), 19.5f, 1e-4f) << "its own move";
  rig.transform().set_position({0, 0, -5});
  EXPECT_NEAR(distance_ahead(), 14.5f, 1e-4f) << "its parent's move";
  ball.radius = 2;
  EXPECT_NEAR(distance_ahead(), 13, 1e-4f) << "its shape";
  ball.center = {0, 0, 1};
  EXPECT_NEAR(distance_ahead(), 14, 1e-4f) << "its centre";
}

TEST(PhysicsQueries, RaycastAgainstEachShape) {
  struct Case {
    const char* name;
    std::function<void(pf::GameObject&)> make;
    Vec3 origin, dir;
    float distance;
    // A zero vector means the normal is not checked. The corner case uses it, since two faces meet
    // where the ray lands and either normal would do.
    Vec3 normal;
  };
  const Case cases[] = {
      {"sphere", [](pf::GameObject& o) { o.add<pf::SphereCollider>().radius = 2; }, {-10, 0, 0}, {1, 0, 0}, 8,
       {-1, 0, 0}},
      {"capsule side", [](pf::GameObject& o) { o.add<pf::CapsuleCollider>(); }, {-10, 0.3f, 0}, {1, 0, 0}, 9.5f,
       {-1, 0, 0}},
      {"capsule end", [](pf::GameObject& o) { o.add<pf::CapsuleCollider>(); }, {0, 10, 0}, {0, -1, 0}, 9, {0, 1, 0}},
      {"lying capsule",
       [](pf::GameObject& o) {
         auto& c = o.add<pf::CapsuleCollider>();
         // Direction 2 lays the capsule along z. The height includes the round ends, so 6 reaches
         // 3 from the centre and the ray travels 20 - 3 = 17.
         c.direction = 2;
         c.height = 6;
       },
       {0, 0, -20}, {0, 0, 1}, 17, {0, 0, -1}},
      {"scaled box",
       [](pf::GameObject& o) {
         // The scale stretches the 1 m box to 4 m along z, so its face is 2 m from the centre and
         // 18 from the origin of the ray.
         o.transform().set_local_scale({1, 1, 4});
         o.add<pf::BoxCollider>();
       },
       {0, 0, -20}, {0, 0, 1}, 18, {0, 0, -1}},
      {"turned box, face on",
       [](pf::GameObject& o) {
         // Turned so that a face looks straight at the ray, which starts the square root of 200
         // from the centre and meets the face 1 m before it.
         o.transform().set_euler_angles({0, 45, 0});
         o.add<pf::BoxCollider>().size = {2, 2, 2};
       },
       {-10, 0, -10}, {1, 0, 1}, std::sqrt(200.0f) - 1, {-0.7071f, 0, -0.7071f}},
      {"turned box, corner on",
       [](pf::GameObject& o) {
         // The same box seen edge on: the corner sticks out by the square root of 2 towards the
         // ray, more than the face's 1 m.
         o.transform().set_euler_angles({0, 45, 0});
         o.add<pf::BoxCollider>().size = {2, 2, 2};
       },
       {-10, 0, 0}, {1, 0, 0}, 10 - std::sqrt(2.0f), {}},
      {"moving body", [](pf::GameObject& o) {
         o.add<pf::Rigidbody>().use_gravity = false;
         o.add<pf::SphereCollider>();
       },
       {0, -30, 0}, {0, 1, 0}, 29.5f, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pf::Engine eng;
    auto& o = eng.create_object("Target");
    c.make(o);
    pf::RaycastHit hit;
    // No frame or step has run since the collider was made, so queries must pick up new colliders
    // by themselves.
    ASSERT_TRUE(eng.physics().raycast(c.origin, c.dir, 100, &hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3);
    if (c.normal.length() > 0) expect_near(hit.normal, c.normal);
    expect_near(hit.point, c.origin + c.dir.normalized() * c.distance);
  }
}

TEST(PhysicsQueries, RaycastMissesTurnedBoxInsideItsBounds) {
  pf::Engine eng;
  auto& o = eng.create_object("Turned");
  o.transform().set_euler_angles({0, 45, 0});
  o.add<pf::BoxCollider>().size = {2, 2, 2};
  // Along x + z = 2.4: through the corners of its bounds, clear of the box (x + z <= 1.41).
  EXPECT_FALSE(eng.physics().raycast({-5.8f, 0, 8.2f}, {1, 0, -1}, 100));
  // This line passes 0.71 m from the box's centre, within its half size of 1; the line above
  // passes at 1.70.
  EXPECT_TRUE(eng.physics().raycast({-6.5f, 0, 7.5f}, {1, 0, -1}, 100));  // x + z = 1
}

TEST(PhysicsQueries, RaycastSkipsWhatDoesNotCount) {
  pf::Engine eng;
  // Two nearer boxes stand in the ray's way, one on an inactive object and one with its collider
  // switched off. Neither may be returned, nor stop the search before Back.
  auto& off = solid_box(eng, "Off", {0, 0, 5}, Vec3::one());
  off.set_active(false);
  solid_box(eng, "Disabled", {0, 0, 10}, Vec3::one()).get<pf::Collider>()->enabled = false;
  solid_box(eng, "Back", {0, 0, 15}, Vec3::one());
  pf::RaycastHit hit;
  ASSERT_TRUE(eng.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Back");
}

TEST(PhysicsQueries, RaycastAcrossALongWayOfGrid) {
  pf::Engine eng;
  // The row crosses the ray's path at (40, 0, 40), but the posts end at y = 0.5 and the ray runs
  // at y = 2, so it passes over them.
  for (int i = 1; i <= 30; ++i) solid_box(eng, "Post", {i * 20.0f, 0, 40}, Vec3::one());
  solid_box(eng, "Target", {-300, 2, -300}, Vec3::one() * 4);
  pf::RaycastHit hit;
  Vec3 from{300, 2, 300};
  ASSERT_TRUE(eng.physics().raycast(from, Vec3{-1, 0, -1}, 1e9f, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Target");
  // The target's near corner is at -298 on both axes, so the ray covers 598 along each.
  EXPECT_NEAR(hit.distance, std::sqrt(2.0f) * 598, 1e-2);
}

TEST(PhysicsQueries, OverlapSphere) {
  pf::Engine eng;
  solid_box(eng, "Box", {1.2f, 0, 0}, Vec3::one());       // face at 0.7: in
  trigger_at(eng, "Gate", {0, 0, -1.5f}, Shape::sphere);  // radius 1, 1.5 away: in
  auto& far = eng.create_object("FarBall");
  far.transform().set_position({0, 0, 2.6f});
  far.add<pf::SphereCollider>();  // 2.6 apart, radii 1.5: out
  auto& turned = eng.create_object("Turned");
  turned.transform().set_position({1.6f, 0, 1.6f});
  turned.transform().set_euler_angles({0, 45, 0});
  turned.add<pf::BoxCollider>().size = {2, 2, 2};  // face 1.26 away: out, though its bounds are in
  auto& body = eng.create_object("Body");
  body.transform().set_position({0, 1.4f, 0});
  body.add<pf::Rigidbody>().use_gravity = false;
  body.add<pf::CapsuleCollider>();  // its lower end reaches 0.4: in

  // Keeps the order of the results, so the comparisons below also require the order in which the
  // objects were created.
  auto names = [](const std::vector<pf::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->object().name());
    return out;
  };
  EXPECT_EQ(names(eng.physics().overlap_sphere({0, 0, 0}, 1)), (std::vector<std::string>{"Box", "Gate", "Body"}));
  // Here triggers count unless switched off, the opposite of raycast(), where they must be asked
  // for.
  EXPECT_EQ(names(eng.physics().overlap_sphere({0, 0, 0}, 1, false)), (std::vector<std::string>{"Box", "Body"}));
  EXPECT_TRUE(eng.physics().overlap_sphere({0, 50, 0}, 1).empty());
}

TEST(PhysicsQueries, NewCollidersAreSeenBeforeAnyStep) {
  // Positioned after the collider was added, and asked about in the same frame.
  pf::Engine eng;
  auto& o = eng.create_object("Late");
  o.add<pf::BoxCollider>();
  o.transform().set_position({20, 0, 0});
  EXPECT_EQ(eng.physics().overlap_sphere({20, 0, 0}, 0.1f).size(), 1u);
  // The collider must not also be found at the origin, where it was when it was added.
  EXPECT_TRUE(eng.physics().overlap_sphere({0, 0, 0}, 0.1f).empty());
}

TEST(PhysicsQueries, AStaticIsFoundWhereAnyChangeOnItsChainTookIt) {
  // Box under Parent under Grand; each case changes one link, then Grand moves up, so a
  // second change after the first was taken in is seen too.
  struct Case {
    const char* what;
    std::function<void(pf::GameObject& box, pf::GameObject& parent, pf::GameObject& grand, pf::GameObject& other)> change;
  };
  const Case cases[] = {
      {"own position", [](auto& box, auto&, auto&, auto&) { box.transform().set_local_position({0, 0, 20}); }},
      {"parent's turn", [](auto&, auto& parent, auto&, auto&) { parent.transform().set_local_euler_angles({0, 90, 0}); }},
      {"grandparent's scale", [](auto&, auto&, auto& grand, auto&) { grand.transform().set_local_scale({2, 2, 2}); }},
      {"grandparent's position", [](auto&, auto&, auto& grand, auto&) { grand.transform().set_position({5, 0, 0}); }},
      {"a new parent", [](auto& box, auto&, auto&, auto& other) { box.set_parent(&other); }},
      {"parent's new parent", [](auto&, auto& parent, auto&, auto& other) { parent.set_parent(&other); }},
  };
  // Asks for exactly one collider, so a second entry left behind for the same box would fail it as
  // well.
  auto found_at = [](pf::Engine& eng, Vec3 p) {
    auto hits = eng.physics().overlap_sphere(p, 0.1f);
    return hits.size() == 1 && hits[0]->object().name() == "Box";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pf::Engine eng;
    auto& grand = eng.create_object("Grand");
    auto& parent = eng.create_object("Parent");
    parent.set_parent(&grand);
    auto& other = eng.create_object("Other");
    other.transform().set_position({0, 0, 30});
    // The parents are still at the origin, unturned and unscaled, so taking the box under them
    // leaves it at z = 10 and its local position equals its world one.
    auto& box = solid_box(eng, "Box", {0, 0, 10}, Vec3::one());
    box.set_parent(&parent);
    run_steps(eng, 2);
    // Makes sure the box has been taken in at its first place, so the change below has an older
    // entry to replace.
    ASSERT_TRUE(found_at(eng, {0, 0, 10}));

    // Worked through: the parent's quarter turn takes the box to x = 10, the doubled scale to z =
    // 20, and a new parent at z = 30 to z = 40, because the box keeps its local position.
    c.change(box, parent, grand, other);
    run_steps(eng, 1);
    const Vec3 now = box.transform().position();
    // Guards the case itself: if the change had not moved the box, the two checks below would
    // contradict each other.
    ASSERT_GT(pf::distance(now, {0, 0, 10}), 1.0f);
    EXPECT_TRUE(found_at(eng, now));
    EXPECT_FALSE(found_at(eng, {0, 0, 10}));

    // Both roots go up because the box may hang under either one by now. It has just one of them
    // above it, so it rises 50 m once; Grand's own scale does not stretch Grand's own move.
    grand.transform().set_position(grand.transform().position() + Vec3{0, 50, 0});
    other.transform().set_position(other.transform().position() + Vec3{0, 50, 0});
    run_steps(eng, 1);
    EXPECT_TRUE(found_at(eng, now + Vec3{0, 50, 0}));
    EXPECT_FALSE(found_at(eng, now));
  }
}

// [SHAPES]

TEST(PhysicsShapes, WorldBoundsFollowScaleAndRotation) {
  pf::Engine eng;
  struct Case {
    const char* name;
    // The lambdas spell out their reference return type because a deduced one would be a value and
    // not the collider itself.
    std::function<pf::Collider&(pf::Engine&)> make;
    Vec3 min, max;
  };
  const Case cases[] = {
      {"scaled, turned a quarter",
       [](pf::Engine& e) -> pf::Collider& {
         auto& o = e.create_object("A");
         o.transform().set_position({10, 0, 0});
         o.transform().set_local_scale({2, 1, 1});
         o.transform().set_euler_angles({0, 90, 0});
         auto& c = o.add<pf::BoxCollider>();
         c.size = {1, 2, 3};  // scaled 2 x 2 x 3, then x and z swap
         return c;
       },
       {8.5f, -1, -1}, {11.5f, 1, 1}},
      {"turned 45 degrees",
       [](pf::Engine& e) -> pf::Collider& {
         auto& o = e.create_object("B");
         o.transform().set_euler_angles({0, 45, 0});
         auto& c = o.add<pf::BoxCollider>();
         // The half diagonal of a 2 by 2 square is 1.41421, which becomes the reach along x and z;
         // the height is untouched by a turn about y.
         c.size = {2, 1, 2};
         return c;
       },
       {-1.41421f, -0.5f, -1.41421f}, {1.41421f, 0.5f, 1.41421f}},
      {"centre offset, child of a scaled parent",
       [](pf::Engine& e) -> pf::Collider& {
         auto& p = e.create_object("P");
         p.transform().set_local_scale({2, 2, 2});
         auto& o = e.create_object("C", &p);
         o.transform().set_local_position({1, 0, 0});
         auto& c = o.add<pf::BoxCollider>();
         // The parent's scale applies to position, centre offset and size alike: the box is
         // centred at (2, 2, 0) and 2 m wide.
         c.center = {0, 1, 0};
         return c;
       },
       {1, 1, -1}, {3, 3, 1}},
      {"sphere takes the largest scale",
       [](pf::Engine& e) -> pf::Collider& {
         auto& o = e.create_object("S");
         // A sphere stays round, so the scale of 3 along y gives a radius of 0.5 * 3 = 1.5 in all
         // directions.
         o.transform().set_local_scale({1, 3, 1});
         return o.add<pf::SphereCollider>();
       },
       {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
      {"capsule along x",
       [](pf::Engine& e) -> pf::Collider& {
         auto& o = e.create_object("K");
         auto& c = o.add<pf::CapsuleCollider>();
         c.direction = 0;
         c.height = 4;
         return c;
       },
       {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}},
      {"mover stays upright",
       [](pf::Engine& e) -> pf::Collider& {
         auto& o = e.create_object("M");
         // A quarter turn about x would lay an ordinary capsule along z. The mover ignores it and
         // still reaches 1 m up and down.
         o.transform().set_euler_angles({90, 0, 0});
         return o.add<pf::CharacterController>();
       },
       {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // World bounds are asked for straight after the collider is made, with no step in between, so
    // the cases can share an engine.
    pf::Collider::Bounds b = c.make(eng).world_bounds();
    expect_near(b.min, c.min);
    expect_near(b.max, c.max);
  }
}

TEST(PhysicsShapes, TurnedScaledBoxBlocksByItsTrueShape) {
  // A wall 8 m long, turned 45 degrees: the mover stops on its face, not its bounds.
  pf::Engine eng;
  auto& wall = eng.create_object("Wall");
  wall.transform().set_position({5, 1, 0});
  wall.transform().set_euler_angles({0, 45, 0});
  wall.transform().set_local_scale({8, 4, 1});
  wall.add<pf::BoxCollider>();
  auto& p = eng.create_object("Player");
  p.transform().set_position({0, 1, 0});
  auto& cc = p.add<pf::CharacterController>();
  // First contact is at x = 5 - 1.414 = 3.586, where the centre is 1 m from the wall's middle
  // plane. What is left of the move slides along the face, which keeps x + z at that value.
  cc.move({6, 0, 0});
  // The face's plane: (x - 5 + z) / sqrt 2 = -0.5; the mover's centre rests 0.5 off it.
  Vec3 at = p.transform().position();
  EXPECT_NEAR((at.x - 5 + at.z) / std::sqrt(2.0f), -1.0f, 2e-3);
  // The bounds reach 3.18 m from the wall's centre, so with the radius they would have stopped the
  // mover at about x = 1.32.
  EXPECT_GT(at.x, 3.0f);  // well past where the bounds would have stopped it
}

TEST(PhysicsShapes, CollidersJoinAndLeaveTheCount) {
  pf::Engine eng;
  auto& a = eng.create_object("A");
  a.add<pf::BoxCollider>();
  a.add<pf::SphereCollider>();
  auto& b = eng.create_object("B");
  b.add<pf::CharacterController>();
  // Colliders are counted, not objects: A brings two, and B's character controller counts as one.
  EXPECT_EQ(eng.physics().collider_count(), 3u);
  eng.destroy(&a);
  // destroy() takes effect at the end of a frame, so one has to run before both of A's colliders
  // leave the count.
  eng.frame(1.0f / 60);
  EXPECT_EQ(eng.physics().collider_count(), 1u);
}

}  // namespace
