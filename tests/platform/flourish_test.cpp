// Flourishes as the game posts them (timed by real time, gone once ended) and where a world
// point shows on the reference screen.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/ui/flourish.h"

namespace {

constexpr float kDt = 1.0f / 60;

TEST(Flourishes, EachStartsAtTheRealTimeItIsPostedAndGoesOnceEndedWhenTheNextComes) {
  pf::Engine eng;
  pf::GameObject& at = eng.create_object("Flourishes");
  at.transform().set_position({640, 400, 0});
  auto& layer = at.add<pf::Flourishes>();
  eng.set_time_scale(0);  // a paused race still shows what it was given
  for (int i = 0; i < 6; ++i) eng.frame(kDt);
  layer.rise("+1", {600, 250});
  layer.fly({600, 250}, {142, 588});
  layer.burst();
  ASSERT_EQ(layer.items().size(), 3u);
  const pf::Flourish& rise = layer.items()[0];
  EXPECT_EQ(rise.kind, pf::FlourishKind::rise);
  EXPECT_EQ(rise.text, "+1");
  EXPECT_DOUBLE_EQ(rise.start, eng.real_time());
  EXPECT_FLOAT_EQ(rise.duration, pf::Flourishes::kRiseTime);
  const pf::Flourish& fly = layer.items()[1];
  EXPECT_EQ(fly.kind, pf::FlourishKind::fly);
  EXPECT_EQ(fly.from, (pf::Vec2{600, 250}));
  EXPECT_EQ(fly.to, (pf::Vec2{142, 588}));
  const pf::Flourish& burst = layer.items()[2];
  EXPECT_EQ(burst.kind, pf::FlourishKind::burst);
  EXPECT_EQ(burst.from, (pf::Vec2{640, 400})) << "a bare burst goes at the layer's place";

  // Past the rise and the flight, within the burst: the next post drops the two that ended.
  for (int i = 0; i < 40; ++i) eng.frame(kDt);
  layer.rise("+2", {600, 250});
  ASSERT_EQ(layer.items().size(), 2u);
  EXPECT_EQ(layer.items()[0].kind, pf::FlourishKind::burst);
  EXPECT_EQ(layer.items()[1].text, "+2");
}

TEST(ScreenPoint, AWorldPointShowsWhereTheFrontCameraSeesIt) {
  pf::Engine eng;
  EXPECT_FALSE(pf::screen_point(eng, {0, 0, 10})) << "no camera";
  pf::GameObject& back = eng.create_object("Back");
  back.add<pf::Camera>().depth = -1;
  back.transform().set_position({0, 0, 50});  // drawn first, under the other
  pf::GameObject& eye = eng.create_object("Eye");
  pf::Camera& cam = eye.add<pf::Camera>();
  cam.field_of_view = 90;

  struct Case {
    pf::Vec3 world;
    std::optional<pf::Vec2> shown;
  };
  const Case cases[] = {
      {{0, 0, 10}, pf::Vec2{640, 360}},          // straight ahead: the middle
      {{0, 10, 10}, pf::Vec2{640, 720}},         // 45 degrees up: the top edge
      {{-10, 0, 10}, pf::Vec2{640 - 360, 360}},  // 45 degrees left, on a 16:9 screen
      {{0, 0, -10}, std::nullopt},               // behind
  };
  for (const Case& c : cases) {
    std::optional<pf::Vec2> got = pf::screen_point(eng, c.world);
    ASSERT_EQ(got.has_value(), c.shown.has_value()) << c.world.x << " " << c.world.y << " " << c.world.z;
    if (!got) continue;
    EXPECT_NEAR(got->x, c.shown->x, 0.05f);
    EXPECT_NEAR(got->y, c.shown->y, 0.05f);
  }
  // A camera in the right half of the screen puts its middle there.
  cam.viewport = {0.5f, 0, 0.5f, 1};
  std::optional<pf::Vec2> half = pf::screen_point(eng, {0, 0, 10});
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->x, 960, 0.05f);
  cam.enabled = false;  // the one under it is the front one now
  std::optional<pf::Vec2> under = pf::screen_point(eng, {0, 0, 60});
  ASSERT_TRUE(under);
  EXPECT_NEAR(under->x, 640, 0.05f);
}

}  // namespace
