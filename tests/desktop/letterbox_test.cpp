// The letterbox arithmetic and the window-to-reference mapping the window's input uses.
#include <gtest/gtest.h>

#include "desktop/letterbox.h"

namespace {

struct FitCase {
  int w, h;
  desk::Letterbox expect;
};

class FitLetterbox : public testing::TestWithParam<FitCase> {};

TEST_P(FitLetterbox, PictureIsTheLargestCentred16By9Rectangle) {
  const FitCase& c = GetParam();
  desk::Letterbox lb = desk::fit_letterbox(c.w, c.h);
  EXPECT_EQ(lb.x, c.expect.x);
  EXPECT_EQ(lb.y, c.expect.y);
  EXPECT_EQ(lb.w, c.expect.w);
  EXPECT_EQ(lb.h, c.expect.h);
}

INSTANTIATE_TEST_SUITE_P(Windows, FitLetterbox,
                         testing::Values(FitCase{1280, 720, {0, 0, 1280, 720}},     // exact: no bars
                                         FitCase{1920, 1080, {0, 0, 1920, 1080}},   // exact, larger
                                         FitCase{960, 720, {0, 90, 960, 540}},      // 4:3: bars above and below
                                         FitCase{1680, 720, {200, 0, 1280, 720}},   // 21:9: bars left and right
                                         FitCase{720, 1280, {0, 437, 720, 405}},    // portrait phone
                                         FitCase{1281, 720, {0, 0, 1280, 720}},     // one column too wide
                                         FitCase{100, 1, {49, 0, 2, 1}},            // a sliver still fits
                                         FitCase{0, 720, {0, 0, 0, 0}},             // minimised
                                         FitCase{-5, 10, {0, 0, 0, 0}}));

TEST(Letterbox, GlOriginIsTheBottomLeft) {
  desk::Letterbox lb = desk::fit_letterbox(960, 800);  // picture 960 x 540, 130 above, 130 below
  EXPECT_EQ(lb.y, 130);
  EXPECT_EQ(lb.gl_y(800), 130);
  desk::Letterbox odd = desk::fit_letterbox(960, 801);  // the odd row goes below the picture
  EXPECT_EQ(odd.y, 130);
  EXPECT_EQ(odd.gl_y(801), 131);
}

struct MapCase {
  int win_w, win_h;
  float wx, wy;  // window pixels, origin top left
  float rx, ry;  // reference pixels, origin bottom left
  bool inside;
};

class WindowToReference : public testing::TestWithParam<MapCase> {};

TEST_P(WindowToReference, MapsThroughThePicture) {
  const MapCase& c = GetParam();
  desk::RefPoint p = desk::window_to_reference(desk::fit_letterbox(c.win_w, c.win_h), c.wx, c.wy);
  EXPECT_NEAR(p.x, c.rx, 1e-3f);
  EXPECT_NEAR(p.y, c.ry, 1e-3f);
  EXPECT_EQ(p.inside, c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Points, WindowToReference,
    testing::Values(MapCase{1280, 720, 0, 0, 0, 720, true},         // top left is the reference's top left
                    MapCase{1280, 720, 0, 720, 0, 0, true},         // bottom left is the origin
                    MapCase{1280, 720, 640, 600, 640, 120, true},   // y turns over
                    MapCase{2560, 1440, 1280, 1200, 640, 120, true},  // twice the size, same point
                    MapCase{960, 720, 480, 540, 640, 120, true},    // 4:3: picture starts 90 rows down
                    MapCase{960, 720, 480, 45, 640, 720, false},    // on the top bar: clamped to the edge
                    MapCase{960, 720, 480, 700, 640, 0, false},     // on the bottom bar
                    MapCase{1680, 720, 840, 600, 640, 120, true},   // 21:9: picture starts 200 columns in
                    MapCase{1680, 720, 100, 360, 0, 360, false},    // on the left bar
                    MapCase{1680, 720, 1600, 360, 1280, 360, false}));

// A touch the driver puts at a reference point and a finger SDL reports at the window point
// showing that spot must reach the game as the same touch.
TEST(WindowToReference, InvertsReferenceToWindow) {
  for (auto [w, h] : {std::pair{1280, 720}, {960, 720}, {1680, 720}, {800, 1280}, {1366, 768}}) {
    desk::Letterbox lb = desk::fit_letterbox(w, h);
    for (auto [rx, ry] : {std::pair{640.0f, 120.0f}, {0.0f, 0.0f}, {1280.0f, 720.0f}, {13.5f, 700.25f}}) {
      float wx = 0, wy = 0;
      desk::reference_to_window(lb, rx, ry, wx, wy);
      desk::RefPoint back = desk::window_to_reference(lb, wx, wy);
      EXPECT_NEAR(back.x, rx, 1e-2f) << w << "x" << h;
      EXPECT_NEAR(back.y, ry, 1e-2f) << w << "x" << h;
      EXPECT_TRUE(back.inside);
    }
  }
}

TEST(WindowToReference, EmptyPictureGivesNothingInside) {
  desk::RefPoint p = desk::window_to_reference(desk::fit_letterbox(0, 0), 10, 10);
  EXPECT_FALSE(p.inside);
}

}  // namespace
