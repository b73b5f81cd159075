// Colliders on inactive objects are set aside: a step does not look at them, queries and
// triggers do not see them, and they come back as they are when their object is active again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"

namespace {

using pf::Vec3;

struct Heard {
  int enter = 0, exit = 0;
};

class TriggerEar : public pf::Behaviour {
 public:
  // The counts live outside the component, which keeps a plain pointer and does not own them.
  explicit TriggerEar(Heard* h) : heard_(h) {}
  std::string_view type_name() const override { return "InactiveTestEar"; }
  void on_trigger_enter(pf::Collider&) override { ++heard_->enter; }
  void on_trigger_exit(pf::Collider&) override { ++heard_->exit; }

 private:
  Heard* heard_;
};

// A frame does not stand for a fixed number of physics steps, so this counts the steps actually
// taken. It may run a few more than n when one frame takes several.
void run_steps(pf::Engine& eng, int n) {
  for (int done = 0; done < n;) {
    eng.frame(1.0f / 60);
    done += eng.steps_last_frame();
  }
}

pf::BoxCollider& wall(pf::Engine& eng, pf::GameObject* parent, Vec3 at, bool trigger = false) {
  pf::GameObject& o = eng.create_object("Wall", parent);
  o.transform().set_position(at);
  auto& c = o.add<pf::BoxCollider>();
  // The box reaches 2 to each side in z. Walls placed 10 apart therefore leave gaps, and a ray
  // meets at most one of them.
  c.size = {1, 4, 4};
  c.is_trigger = trigger;
  return c;
}

// The ray runs along +x for 20 units. From x = 0 it meets a wall centred on x = 5 at 4.5, provided
// that from.z lies within the wall's width.
bool ray_hits(pf::Engine& eng, Vec3 from) { return eng.physics().raycast(from, {1, 0, 0}, 20); }

TEST(PhysicsInactiveTest, CollidersUnderAnInactiveParentAreNotLookedAt) {
  pf::Engine eng;
  pf::GameObject& level = eng.create_object("Level");
  level.set_active(false);
  for (int i = 0; i < 100; ++i) wall(eng, &level, {5, 0, static_cast<float>(i) * 10});
  // The one wall outside the inactive parent shows that queries still work while the others are
  // set aside.
  wall(eng, nullptr, {5, 0, -50});
  // collider_count includes the colliders set aside, 100 + 1, while watched_count covers just the
  // active one.
  EXPECT_EQ(eng.physics().collider_count(), 101u);
  EXPECT_EQ(eng.physics().watched_count(), 1u);
  EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
  EXPECT_TRUE(ray_hits(eng, {0, 0, -50}));

  level.set_active(true);  // seen at once, before any step
  EXPECT_EQ(eng.physics().watched_count(), 101u);
  EXPECT_TRUE(ray_hits(eng, {0, 0, 0}));
  run_steps(eng, 2);
  // 990 is the z of the last of the hundred walls, so the whole row is back and not just its
  // start.
  EXPECT_TRUE(ray_hits(eng, {0, 0, 990}));

  level.set_active(false);
  EXPECT_EQ(eng.physics().watched_count(), 1u);
  EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
}

TEST(PhysicsInactiveTest, AColliderMovedWhileOffIsFoundWhereItIsNow) {
  pf::Engine eng;
  pf::BoxCollider& c = wall(eng, nullptr, {5, 0, 0});
  run_steps(eng, 2);
  c.object().set_active(false);
  c.object().transform().set_position({5, 0, 40});
  // At z = 40 with width 8 the wall spans 36 to 44. The ray at 43 would miss the old width of 4,
  // which ends at 42, so a hit proves that both the move and the new size were taken up.
  c.size = {1, 4, 8};
  run_steps(eng, 2);
  c.object().set_active(true);
  // Asked before any step has run since reactivation; the same ray is repeated after a step to
  // show that the answer holds.
  EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
  EXPECT_TRUE(ray_hits(eng, {0, 0, 43}));
  run_steps(eng, 1);
  EXPECT_TRUE(ray_hits(eng, {0, 0, 43}));
}

TEST(PhysicsInactiveTest, SwitchingATriggerOffEndsItsContactAndOnStartsItAgain) {
  pf::Engine eng;
  Heard rider_heard;
  pf::BoxCollider& gate = wall(eng, nullptr, {0, 0, 0}, true);
  pf::GameObject& rider = eng.create_object("Rider");
  auto& rb = rider.add<pf::Rigidbody>();
  // A kinematic body is not pulled down by gravity, so the rider stays inside the gate and only
  // the gate's switching can change the contact.
  rb.is_kinematic = true;
  rider.add<pf::SphereCollider>();
  rider.add<TriggerEar>(&rider_heard);
  run_steps(eng, 2);
  EXPECT_EQ(rider_heard.enter, 1);
  gate.object().set_active(false);
  run_steps(eng, 2);
  EXPECT_EQ(rider_heard.exit, 1);
  gate.object().set_active(true);
  run_steps(eng, 2);
  // Nothing has moved, yet the contact counts as new once the gate is back.
  EXPECT_EQ(rider_heard.enter, 2);
}

TEST(PhysicsInactiveTest, ABodyOnAnInactiveObjectWaitsAndFallsOnceActive) {
  pf::Engine eng;
  pf::GameObject& ground = eng.create_object("Ground");
  ground.transform().set_position({0, -0.5f, 0});
  ground.add<pf::BoxCollider>().size = {50, 1, 50};
  pf::GameObject& holder = eng.create_object("Holder");
  holder.set_active(false);
  pf::GameObject& ball = eng.create_object("Ball", &holder);
  ball.transform().set_position({0, 5, 0});
  ball.add<pf::Rigidbody>();
  ball.add<pf::SphereCollider>();
  EXPECT_EQ(eng.physics().watched_count(), 1u);
  run_steps(eng, 30);
  // Thirty steps have passed without gravity touching the ball, because its parent is inactive.
  EXPECT_FLOAT_EQ(ball.transform().position().y, 5);
  holder.set_active(true);
  EXPECT_EQ(eng.physics().watched_count(), 2u);
  run_steps(eng, 150);
  // The ground's top is at y = 0, so a ball at rest has its centre one radius, 0.5, above it.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsInactiveTest, DestroyingASetAsideColliderLeavesNoTrace) {
  pf::Engine eng;
  pf::GameObject& level = eng.create_object("Level");
  level.set_active(false);
  pf::BoxCollider& c = wall(eng, &level, {5, 0, 0});
  eng.destroy(&c.object());
  run_steps(eng, 2);
  EXPECT_EQ(eng.physics().collider_count(), 0u);
  // Waking the parent must not bring back a collider that was destroyed while set aside.
  level.set_active(true);
  EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
}

// A static and a collider moved under a body alike: switched off they leave the step and the
// queries, switched on they are seen again at once, destroyed they leave no trace.
TEST(PhysicsInactiveTest, StaticAndMovingCollidersLeaveAndJoinAlike) {
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "under a body" : "static");
    pf::Engine eng;
    pf::BoxCollider& c = wall(eng, nullptr, {5, 0, 0});
    if (moving) c.object().add<pf::Rigidbody>().is_kinematic = true;
    run_steps(eng, 2);
    EXPECT_EQ(eng.physics().watched_count(), 1u);
    EXPECT_TRUE(ray_hits(eng, {0, 0, 0}));
    c.object().set_active(false);
    EXPECT_EQ(eng.physics().watched_count(), 0u);
    EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
    c.object().set_active(true);
    EXPECT_EQ(eng.physics().watched_count(), 1u);
    EXPECT_TRUE(ray_hits(eng, {0, 0, 0}));
    run_steps(eng, 2);
    EXPECT_TRUE(ray_hits(eng, {0, 0, 0}));
    eng.destroy(&c.object());
    run_steps(eng, 1);
    EXPECT_EQ(eng.physics().collider_count(), 0u);
    EXPECT_EQ(eng.physics().watched_count(), 0u);
    EXPECT_FALSE(ray_hits(eng, {0, 0, 0}));
  }
}

// A scene built in the background: nothing of it counts until it is live, and then only what
// is active in it.
void build_two_levels(pf::SceneBuilder& b) {
  pf::GameObject& on = b.object("LevelOn");
  pf::GameObject& off = b.object("LevelOff");
  off.set_active(false);
  // All the walls share the default position, since the scene is used only for its counts.
  for (int i = 0; i < 10; ++i) {
    b.object("Wall", &on).add<pf::BoxCollider>();
    b.object("Wall", &off).add<pf::BoxCollider>();
  }
}
PF_SCENE("PhysicsInactiveTwoLevels", build_two_levels);

TEST(PhysicsInactiveTest, ASceneLoadedInTheBackgroundCountsOnlyItsActiveColliders) {
  pf::Engine eng;
  auto load = eng.load_scene_async("PhysicsInactiveTwoLevels");
  for (int i = 0; i < 10 && eng.active_scene_name() != "PhysicsInactiveTwoLevels"; ++i) {
    // The check comes before each frame, so it also covers the moment right after the load was
    // requested.
    EXPECT_EQ(eng.physics().watched_count(), 0u);
    eng.frame(1.0f / 60);
  }
  // A fatal check, because the counts below mean nothing if the scene has not gone live within ten
  // frames.
  ASSERT_EQ(eng.active_scene_name(), "PhysicsInactiveTwoLevels");
  EXPECT_EQ(eng.physics().collider_count(), 20u);
  EXPECT_EQ(eng.physics().watched_count(), 10u);
}

}  // namespace
