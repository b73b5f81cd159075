// How the window moves the canvases (desktop/ui_motion.h): the press squash and its spring,
// counters counting to their number, the flourishes' paths, the screen fade, and what
// UiMotion remembers between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/ui_motion.h"

namespace {

namespace m = desk::motion;

struct PressCase {
  const char* what;
  bool pressed;
  float t, from;
  float low, high;  // the size lies in [low, high]
};

TEST(UiMotion, APressSquashesTheButtonAndTheReleaseSpringsPastFullSizeAndSettles) {
  const std::vector<PressCase> cases = {
      {"pressed, at once", true, 0, 1, 1, 1},
      {"pressed, half way down", true, 0.04f, 1, 0.925f, 0.96f},
      {"pressed, held", true, 0.5f, 1, 0.92f, 0.92f},
      {"released, at once", false, 0, 0.92f, 0.92f, 0.92f},
      {"released, swinging past", false, 0.15f, 0.92f, 1.01f, 1.03f},
      {"released, settled", false, 0.45f, 0.92f, 1, 1},
      {"released long after", false, 9, 0.92f, 1, 1},
  };
  for (const PressCase& c : cases) {
    float s = m::press_scale(c.pressed, c.t, c.from);
    EXPECT_GE(s, c.low) << c.what;
    EXPECT_LE(s, c.high) << c.what;
  }
  // One swing past full size, never more than a third of the squash, and never below the squash.
  float most = 0, least = 2;
  for (float t = 0; t < m::kSpringTime; t += 0.005f) {
    most = std::max(most, m::press_scale(false, t, m::kPressedScale));
    least = std::min(least, m::press_scale(false, t, m::kPressedScale));
  }
  EXPECT_GT(most, 1.01f);
  EXPECT_LE(most, 1 + (1 - m::kPressedScale) / 3);
  EXPECT_GE(least, m::kPressedScale - 1e-4f);
}

struct CountCase {
  int64_t from, to;
  float k;
  int64_t shown;
};

TEST(UiMotion, ACounterCountsToItsNumberNeverPastItAndEndsOnIt) {
  const std::vector<CountCase> cases = {
      {0, 1, 0.5f, 0},      // one coin: the number changes as the count ends
      {0, 1, 1, 1},         //
      {0, 20, 0, 0},        //
      {0, 20, 0.5f, 17},    // fast first: 20 * (1 - 0.5^3), rounded down
      {0, 20, 2, 20},       //
      {2450, 1850, 0.5f, 1925},  // counting down rounds up
      {2450, 1850, 1, 1850},
      {7, 7, 0.3f, 7},
  };
  for (const CountCase& c : cases) EXPECT_EQ(m::counted(c.from, c.to, c.k), c.shown) << c.from << " to " << c.to << " at " << c.k;
  for (auto [from, to] : {std::pair<int64_t, int64_t>{0, 1000}, {1000, 3}}) {
    int64_t last = from;
    for (float k = 0; k <= 1.001f; k += 0.01f) {
      int64_t v = m::counted(from, to, k);
      if (to > from) {
        EXPECT_GE(v, last);
        EXPECT_LE(v, to);
      } else {
        EXPECT_LE(v, last);
        EXPECT_GE(v, to);
      }
      last = v;
    }
    EXPECT_EQ(last, to);
  }
}

TEST(UiMotion, ACounterKeepsTheFormOfItsText) {
  EXPECT_EQ(m::read_number("2450")->value, 2450);
  EXPECT_FALSE(m::read_number("2450")->grouped);
  EXPECT_EQ(m::read_number("1,000")->value, 1000);
  EXPECT_TRUE(m::read_number("1,000")->grouped);
  for (const char* not_a_number : {"", "x2", "-5", ",1", "1,", "00:12", "1234567890123456789"})
    EXPECT_FALSE(m::read_number(not_a_number)) << not_a_number;
  EXPECT_EQ(m::write_number(1234567, true), "1,234,567");
  EXPECT_EQ(m::write_number(999, true), "999");
  EXPECT_EQ(m::write_number(1000, false), "1000");
}

float distance(pf::Vec2 a, pf::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(UiMotion, APlusOneRisesAndFadesAndTheCoinFliesFromItsPlaceToTheCounter) {
  const pf::Vec2 rider{640, 250}, counter{142, 588};
  m::Look start = m::rise_look(rider, 0), mid = m::rise_look(rider, 0.5f), end = m::rise_look(rider, 1);
  EXPECT_EQ(start.at.y, rider.y);
  EXPECT_FLOAT_EQ(start.alpha, 1);
  EXPECT_LT(start.scale, 1);
  EXPECT_GT(mid.at.y, rider.y + 40);
  EXPECT_FLOAT_EQ(mid.alpha, 1);
  EXPECT_FLOAT_EQ(end.at.y, rider.y + 70);
  EXPECT_FLOAT_EQ(end.alpha, 0);
  EXPECT_EQ(end.at.x, rider.x);

  EXPECT_LT(distance(m::flight_look(rider, counter, 0).at, rider), 1e-3f);
  EXPECT_LT(distance(m::flight_look(rider, counter, 1).at, counter), 1e-3f);
  EXPECT_FLOAT_EQ(m::flight_look(rider, counter, 0.5f).alpha, 1);
  EXPECT_FLOAT_EQ(m::flight_look(rider, counter, 1).alpha, 0) << "gone as it lands, so the new number shows";
  // Closer to the counter every step, on an arc bowing up to the right of the straight way.
  float last = distance(rider, counter);
  for (float k = 0.05f; k <= 1; k += 0.05f) {
    float d = distance(m::flight_look(rider, counter, k).at, counter);
    EXPECT_LT(d, last + 1e-3f) << k;
    last = d;
  }
  pf::Vec2 half = m::flight_look(rider, counter, 0.5f).at;
  pf::Vec2 straight{(rider.x + counter.x) / 2, (rider.y + counter.y) / 2};
  EXPECT_GT(half.x, straight.x + 20);
  EXPECT_GT(half.y, straight.y + 20);
}

TEST(UiMotion, ABurstThrowsItsPiecesAllRoundAndFades) {
  const pf::Vec2 at{640, 400};
  int left = 0, right = 0, up = 0, down = 0;
  for (int i = 0; i < m::kBurstPieces; ++i) {
    EXPECT_LT(distance(m::burst_piece(at, i, 0).at, at), 1e-3f);
    m::Look half = m::burst_piece(at, i, 0.5f);
    EXPECT_GT(distance(half.at, at), 100) << i;
    left += half.at.x < at.x - 30, right += half.at.x > at.x + 30;
    up += half.at.y > at.y + 30, down += half.at.y < at.y - 30;
    EXPECT_FLOAT_EQ(m::burst_piece(at, i, 1).alpha, 0);
    EXPECT_EQ(m::burst_piece(at, i, 0.7f).at.x, m::burst_piece(at, i, 0.7f).at.x);  // the same every time
  }
  EXPECT_GE(std::min({left, right, up, down}), 3);
  EXPECT_GT(m::burst_flash(at, 0).alpha, 0.5f);
  EXPECT_FLOAT_EQ(m::burst_flash(at, 0.5f).alpha, 0);
}

TEST(UiMotion, AScreenChangeIsCoveredAtFirstAndClearAfterAQuarterSecond) {
  EXPECT_FLOAT_EQ(m::screen_fade(0), 1);
  EXPECT_NEAR(m::screen_fade(m::kScreenFade / 2), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(m::screen_fade(m::kScreenFade), 0);
  EXPECT_FLOAT_EQ(m::screen_fade(5), 0);
  EXPECT_GE(m::kScreenFade, 0.2f);
  EXPECT_LE(m::kScreenFade, 0.3f);
}

TEST(UiMotion, PopInGrowsPastFullSizeSettlesThenFades) {
  EXPECT_FLOAT_EQ(m::pop_scale(0.3f, 0, 0.25f), 0.3f);
  EXPECT_GT(m::pop_scale(0.3f, 0.15f, 0.25f), 1);
  EXPECT_FLOAT_EQ(m::pop_scale(0.3f, 0.25f, 0.25f), 1);
  EXPECT_FLOAT_EQ(m::pop_alpha(0, 0.25f, 0.05f, 0.2f), 0);
  EXPECT_FLOAT_EQ(m::pop_alpha(0.2f, 0.25f, 0.05f, 0.2f), 1);
  EXPECT_NEAR(m::pop_alpha(0.4f, 0.25f, 0.05f, 0.2f), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(m::pop_alpha(0.5f, 0.25f, 0.05f, 0.2f), 0);
  EXPECT_FLOAT_EQ(m::pop_alpha(9, 0.25f, 0, 0), 1) << "without a fade it stays";
}

// Frames of a 60th of a second, as the window draws them.
TEST(UiMotion, RemembersEachThingFromTheFrameItChangedAndForgetsWhatIsNotDrawn) {
  desk::UiMotion motion;
  int button = 0, counter = 0, pop = 0;
  double now = 0;
  auto frame = [&](auto&& draw) {
    motion.begin_frame(now);
    draw();
    motion.end_frame();
    now += 1.0 / 60;
  };
  float size = 0;
  frame([&] { size = motion.press(&button, false); });
  EXPECT_FLOAT_EQ(size, 1) << "first seen at rest";
  frame([&] { size = motion.press(&button, true); });
  EXPECT_FLOAT_EQ(size, 1) << "the frame it is pressed";
  for (int i = 0; i < 10; ++i) frame([&] { size = motion.press(&button, true); });
  EXPECT_FLOAT_EQ(size, m::kPressedScale);
  float most = 0;
  for (int i = 0; i < 30; ++i) frame([&] { most = std::max(most, size = motion.press(&button, false)); });
  EXPECT_GT(most, 1.01f);
  EXPECT_FLOAT_EQ(size, 1);

  std::string shown;
  frame([&] { shown = motion.counter(&counter, "2,450", 0.5f); });
  EXPECT_EQ(shown, "2,450") << "first seen: as it is";
  std::vector<std::string> seen;
  for (int i = 0; i < 40; ++i) frame([&] { seen.push_back(motion.counter(&counter, "1,850", 0.5f)); });
  EXPECT_EQ(seen.front(), "2,450");
  EXPECT_NE(seen[10], "2,450");
  EXPECT_NE(seen[10], "1,850");
  EXPECT_EQ(seen.back(), "1,850");
  frame([&] { shown = motion.counter(&counter, "ZZZ", 0.5f); });
  EXPECT_EQ(shown, "ZZZ");

  float t = 0;
  for (int i = 0; i < 6; ++i) frame([&] { t = motion.shown_for(&pop); });
  EXPECT_NEAR(t, 5.0 / 60, 1e-6);
  frame([] {});  // not drawn for a frame: shown again, it pops in again
  frame([&] { t = motion.shown_for(&pop); });
  EXPECT_FLOAT_EQ(t, 0);
}

}  // namespace
