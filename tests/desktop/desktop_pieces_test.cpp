// The window's pure pieces: option parsing, text decoding, radial fills, detail levels, the
// window changes that pause the game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/fill.h"
#include "desktop/focus_pause.h"
#include "desktop/play_options.h"
#include "desktop/primitive_lod.h"
#include "desktop/utf8.h"

namespace {

// The parser returns an error text or nothing, so a false result means success. With no arguments
// the struct's own defaults must remain.
TEST(PlayOptions, DefaultsAreAPlainWindow) {
  desk::PlayOptions o;
  ASSERT_FALSE(desk::parse_play_options({}, o));
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.mute);
  EXPECT_TRUE(o.screenshot.empty());
  EXPECT_EQ(o.screenshot_every, 0);
  EXPECT_EQ(o.frames, 0);
}

TEST(PlayOptions, ReadsEveryOption) {
  desk::PlayOptions o;
  auto err = desk::parse_play_options({"--fullscreen", "--size", "960x720", "--mute", "--screenshot", "a.png",
                                       "--screenshot-every", "60", "shots", "--frames", "300", "--overlay", "--fade"},
                                      o);
  ASSERT_FALSE(err) << *err;
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 960);
  EXPECT_EQ(o.height, 720);
  EXPECT_TRUE(o.mute);
  EXPECT_TRUE(o.overlay);
  EXPECT_TRUE(o.fade);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshot_every, 60);
  EXPECT_EQ(o.screenshot_dir, "shots");
  EXPECT_EQ(o.frames, 300);
}

// mentions is only a fragment the message must contain, so the wording around it can change
// freely.
struct BadOption {
  std::vector<std::string> args;
  std::string mentions;
};

class PlayOptionErrors : public testing::TestWithParam<BadOption> {};

TEST_P(PlayOptionErrors, SayWhatIsWrong) {
  desk::PlayOptions o;
  auto err = desk::parse_play_options(GetParam().args, o);
  ASSERT_TRUE(err);
  EXPECT_NE(err->find(GetParam().mentions), std::string::npos) << *err;
}

// "10x10" is well formed but below the allowed range. "960x720x3" and "12abc" begin with a valid
// number, so they check that leftover text is refused instead of ignored. The "60" case lacks the
// directory that has to follow it.
INSTANTIATE_TEST_SUITE_P(Cases, PlayOptionErrors,
                         testing::Values(BadOption{{"--bogus"}, "unknown option --bogus"},
                                         BadOption{{"--size"}, "--size"},
                                         BadOption{{"--size", "960"}, "960"},
                                         BadOption{{"--size", "960x"}, "960x"},
                                         BadOption{{"--size", "10x10"}, "64 to 16384"},
                                         BadOption{{"--size", "960x720x3"}, "960x720x3"},
                                         BadOption{{"--screenshot"}, "--screenshot"},
                                         BadOption{{"--screenshot-every", "60"}, "--screenshot-every"},
                                         BadOption{{"--screenshot-every", "0", "d"}, "positive"},
                                         BadOption{{"--frames", "-1"}, "--frames"},
                                         BadOption{{"--frames", "12abc"}, "--frames"}));

TEST(Utf8, DecodesEveryLength) {
  // One character each of one, two, three and four bytes. The third, E2 82 AC, carries the bits 2,
  // 02 and 2C, which join to 0x20AC.
  EXPECT_EQ(desk::decode_utf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81"),
            (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F3C1}));
  EXPECT_TRUE(desk::decode_utf8("").empty());
}

TEST(Utf8, BadBytesBecomeReplacementsAndDecodingGoesOn) {
  // A stray continuation byte, a lead byte cut off by the end, and one followed by ASCII.
  EXPECT_EQ(desk::decode_utf8("a\x80" "b"), (std::vector<uint32_t>{'a', 0xFFFD, 'b'}));
  // Two bytes of a cut-off three-byte character give two replacements, one for each byte.
  EXPECT_EQ(desk::decode_utf8("x\xE2\x82"), (std::vector<uint32_t>{'x', 0xFFFD, 0xFFFD}));
  // The literal is split because a hex escape takes in every hex digit after it, and 'A' is one.
  // The lead byte must not swallow the letter, which is decoded on its own.
  EXPECT_EQ(desk::decode_utf8("\xC3" "A"), (std::vector<uint32_t>{0xFFFD, 'A'}));
}

// Half the cross product of two sides gives each triangle's area: (0,0), (10,0), (0,10) gives 50.
// fabs makes the corner order irrelevant. Overlapping triangles would count twice, so a sum that
// matches the share also speaks against overlaps.
float area(const std::vector<desk::FillTriangle>& tris) {
  float a = 0;
  for (auto& t : tris) a += std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y)) / 2;
  return a;
}

TEST(RadialFill, CoversTheFilledShareOfTheRectangle) {
  // The sides differ on purpose; the full area is 16000, so a quarter has to come to 4000 within
  // 0.5.
  const pf::Rect r{100, 50, 200, 80};
  // At the quarter marks the sweep ends on the middle of a side, so the share is exact even on
  // a rectangle that is not square; in between the area only grows.
  for (float amount : {0.25f, 0.5f, 0.75f, 1.0f})
    EXPECT_NEAR(area(desk::radial_fill(r, amount, false)), r.w * r.h * amount, 0.5f) << amount;
  // Strictly greater at each step, so even the first 0.01 must produce some area.
  float last = 0;
  for (float amount = 0.01f; amount <= 1.0f; amount += 0.01f) {
    float a = area(desk::radial_fill(r, amount, false));
    EXPECT_GT(a, last) << amount;
    last = a;
  }
}

TEST(RadialFill, StartsAtTheTopAndTurnsClockwiseOrBack) {
  const pf::Rect r{0, 0, 100, 100};
  // A quarter clockwise from the top covers the top-right quarter: every point right of centre.
  for (auto& t : desk::radial_fill(r, 0.25f, false))
    for (pf::Vec2 p : {t.a, t.b, t.c}) {
      // The top quarter has the larger y, so y grows upwards here. The small tolerance is for
      // corners on the centre lines, which rounding may shift slightly.
      EXPECT_GE(p.x, 50 - 1e-3f);
      EXPECT_GE(p.y, 50 - 1e-3f);
    }
  // From the end it runs the other way, into the top-left quarter.
  for (auto& t : desk::radial_fill(r, 0.25f, true))
    for (pf::Vec2 p : {t.a, t.b, t.c}) {
      EXPECT_LE(p.x, 50 + 1e-3f);
      EXPECT_GE(p.y, 50 - 1e-3f);
    }
}

TEST(RadialFill, NothingForAnEmptyFillOrRectangle) {
  // No amount and no width each give an empty list, not triangles of zero area.
  EXPECT_TRUE(desk::radial_fill({0, 0, 10, 10}, 0, false).empty());
  EXPECT_TRUE(desk::radial_fill({0, 0, 0, 10}, 1, false).empty());
  EXPECT_NEAR(area(desk::radial_fill({0, 0, 10, 10}, 7, false)), 100, 1e-3f);  // clamped to full
}

TEST(DetailLevel, FallsAsThingsShrinkOnScreen) {
  int last = 0;
  // Each step shrinks the size by a fifth, from 200 down to just above 0.1. The level may stay or
  // rise but not fall back, and it has to remain below kDetailLevels. last outlives the loop so
  // that the check at the end can tell whether the coarsest level was reached.
  for (float px = 200; px > 0.1f; px *= 0.8f) {
    int level = desk::detail_level(px);
    EXPECT_GE(level, last) << px;
    EXPECT_LT(level, desk::kDetailLevels);
    last = level;
  }
  EXPECT_EQ(desk::detail_level(500), 0);
  EXPECT_EQ(last, desk::kDetailLevels - 1);
}

TEST(FocusPause, LeavingTheScreenPausesAndComingBackResumes) {
  using desk::WindowChange;
  // before and after say whether the game is paused on either side of the change.
  struct Case {
    WindowChange change;
    bool before, after;
  };
  // The cases include changes that find the state already right: minimising a paused game keeps it
  // paused, and restoring a running one keeps it running. An unrelated change must leave both
  // states alone.
  for (const Case& c : {Case{WindowChange::focus_lost, false, true}, Case{WindowChange::minimised, false, true},
                        Case{WindowChange::minimised, true, true}, Case{WindowChange::focus_gained, true, false},
                        Case{WindowChange::restored, true, false}, Case{WindowChange::restored, false, false},
                        Case{WindowChange::other, true, true}, Case{WindowChange::other, false, false}})
    EXPECT_EQ(desk::paused_after(c.change, c.before), c.after) << static_cast<int>(c.change) << " from " << c.before;
}

}  // namespace
