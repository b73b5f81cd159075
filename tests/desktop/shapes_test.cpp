// Rounded rectangles as geometry: the outline, its rings and the radius a rectangle can take.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/shapes.h"

namespace {

struct RadiusCase {
  pf::Rect r;
  // The radius passed in, and the one the rectangle can take.
  float asked, got;
};

// A 200 x 60 rectangle asked for 50 gets 30, half of 60. A negative request gives 0, and a width
// of -80 counts by its size, so with a height of 20 the limit is 10.
TEST(Shapes, TheRadiusIsAtMostHalfTheShorterSide) {
  const std::vector<RadiusCase> cases = {
      {{0, 0, 200, 60}, 10, 10}, {{0, 0, 200, 60}, 50, 30}, {{0, 0, 40, 300}, 100, 20}, {{0, 0, 10, 10}, -3, 0},
      {{0, 0, -80, 20}, 30, 10},
  };
  for (const RadiusCase& c : cases) EXPECT_FLOAT_EQ(desk::fitting_radius(c.r, c.asked), c.got);
}

TEST(Shapes, TheOutlineRunsRoundTheEdgeWithOutwardNormals) {
  pf::Rect r{100, 50, 300, 120};
  auto pts = desk::rounded_outline(r, 20, 0, 6);
  // Four corners of 7 points each, the ends of 6 steps; the straight sides add no points.
  ASSERT_EQ(pts.size(), 28u);
  for (const auto& p : pts) {
    EXPECT_GE(p.p.x, r.x - 1e-3f);
    EXPECT_LE(p.p.x, r.x + r.w + 1e-3f);
    EXPECT_GE(p.p.y, r.y - 1e-3f);
    EXPECT_LE(p.p.y, r.y + r.h + 1e-3f);
    EXPECT_NEAR(std::hypot(p.normal.x, p.normal.y), 1, 1e-4f);
    // The normal points away from the middle.
    float out = (p.p.x - 250) * p.normal.x + (p.p.y - 110) * p.normal.y;
    EXPECT_GT(out, 0);
  }
  EXPECT_NEAR(pts.front().p.x, r.x, 1e-4f) << "starts on the left edge of the bottom-left arc";
  EXPECT_NEAR(pts.front().p.y, r.y + 20, 1e-4f);
}

TEST(Shapes, RingsOfOneRectangleLineUpPointForPoint) {
  pf::Rect r{0, 0, 100, 60};
  auto edge = desk::rounded_outline(r, 12, 0, 5);
  auto grown = desk::rounded_outline(r, 12, 4, 5);
  auto inset = desk::inset_outline(r, 12, 4, 5);
  auto deep = desk::inset_outline(r, 12, 20, 5);  // past the radius: square corners
  // The loop indexes all four rings by the same i, so unequal sizes must stop the test here.
  ASSERT_EQ(edge.size(), grown.size());
  ASSERT_EQ(edge.size(), inset.size());
  ASSERT_EQ(edge.size(), deep.size());
  for (size_t i = 0; i < edge.size(); ++i) {
    EXPECT_NEAR(std::hypot(grown[i].p.x - edge[i].p.x, grown[i].p.y - edge[i].p.y), 4, 1e-3f);
    EXPECT_NEAR(std::hypot(inset[i].p.x - edge[i].p.x, inset[i].p.y - edge[i].p.y), 4, 1e-3f);
    // An inset of 20 leaves 20..80 of the width of 100 and 20..40 of the height of 60.
    EXPECT_GE(deep[i].p.x, 20 - 1e-3f);
    EXPECT_LE(deep[i].p.x, 80 + 1e-3f);
    EXPECT_GE(deep[i].p.y, 20 - 1e-3f);
    EXPECT_LE(deep[i].p.y, 40 + 1e-3f);
  }
}

}  // namespace
