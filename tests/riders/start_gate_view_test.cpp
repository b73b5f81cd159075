// The horse's follow camera at the start gate: with a wall just behind the start, a plain
// follow camera is pulled in against the rider's back; lifted, it stands back over the wall
// and looks over the rider, and once the horse has run on it frames it as usual again.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "riders/follow_cameras.h"

namespace {

using pf::Vec3;

constexpr float kFrame = 1.0f / 60;

TEST(StartGateView, TheLiftEasesOffOverTheFirstStretch) {
  const struct {
    float travelled, lift;
  } cases[] = {{0, 1}, {-1, 1}, {7.5f, 0.5f}, {15, 0}, {40, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(StartGateView::lift(c.travelled, 15), c.lift) << c.travelled;
  EXPECT_EQ(StartGateView::lift(3, 0), 0) << "no stretch: no lift";
}

// A horse standing at a start with the start's wall behind it (as the race's "EdgeStart"),
// followed by the race camera, lifted or not.
struct Gate {
  pf::Engine eng;
  pf::GameObject* horse = nullptr;
  pf::GameObject* cam = nullptr;
  explicit Gate(bool lifted) {
    auto& wall = eng.create_object("EdgeStart");
    wall.transform().set_position({0, 1, -4});
    wall.add<pf::BoxCollider>().size = {12, 2, 1};
    horse = &eng.create_object("Horse");
    cam = &eng.create_object("MainCam");
    cam->add<pf::Camera>();
    cam->add<pf::VehicleFollowCamera>().target = horse;
    if (lifted) cam->add<StartGateView>();
    frames(90);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  Vec3 at() const { return cam->transform().position(); }
};

TEST(StartGateView, AtTheGateItSeesOverItsRiderThenFollowsAsUsual) {
  Gate plain(false), lifted(true);
  // The plain camera: pulled in to the wall, at the rider's back.
  EXPECT_GT(plain.at().z, -3.6f);
  EXPECT_LT(plain.at().y, 2.2f);
  // Lifted: over the wall, well back, looking down past the rider at the road.
  EXPECT_LT(lifted.at().z, -7);
  EXPECT_GT(lifted.at().y, 4.5f);
  EXPECT_LT(pf::dot(lifted.cam->transform().forward(), Vec3::up()), -0.2f) << "looks down at the road";

  // The horse runs on; both cameras end up framing it alike.
  for (int i = 0; i < 180; ++i) {
    for (Gate* g : {&plain, &lifted}) {
      g->horse->transform().set_position({0, 0, static_cast<float>(i) * 10 * kFrame});
      g->frames(1);
    }
    EXPECT_GE(lifted.at().y, plain.at().y - 0.01f) << "never below the usual framing, frame " << i;
  }
  plain.frames(120);
  lifted.frames(120);
  EXPECT_NEAR(pf::distance(lifted.at(), plain.at()), 0, 0.02f);
  const auto* cam = lifted.cam->get<pf::VehicleFollowCamera>();
  const auto* usual = plain.cam->get<pf::VehicleFollowCamera>();
  EXPECT_FLOAT_EQ(cam->height, usual->height);
  EXPECT_FLOAT_EQ(cam->look_height, usual->look_height);

  // Put back at a start (the replay, a new level): lifted again.
  lifted.horse->transform().set_position({0, 0, 0});
  lifted.frames(90);
  EXPECT_GT(lifted.at().y, 4.5f);
}

}  // namespace
