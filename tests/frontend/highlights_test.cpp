// The pulsing highlight (a level button's, the calendar's claimable day) and the row of
// buttons with one picked (the city's looks).
#include <gtest/gtest.h>

#include "frontend/choice_row.h"
#include "frontend/level_highlight.h"
#include "platform/media/animation.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

// The glow follows what it is keyed on: the object's animator, or a named button.
TEST(Highlight, GlowShowsWhileItsKeyIsOnAndPulsesThen) {
  struct Case {
    const char* what;
    bool use_button, animator_on, interactable, shown;
  } cases[] = {
      {"animator on", false, true, false, true},
      {"animator off", false, false, true, false},
      {"button interactable", true, false, true, true},
      {"button not interactable", true, true, false, false},  // the animator is not asked
  };
  for (const Case& c : cases) {
    Game g;
    pf::GameObject& card = g.obj("Card");
    card.add<pf::Animator>().enabled = c.animator_on;
    pf::Button& day = card.add<pf::Button>();
    day.interactable = c.interactable;
    pf::GameObject& glow = g.obj("Glow", &card);
    glow.set_active(!c.shown);
    auto& h = card.add<LevelHighlight>();
    h.glow = &glow;
    if (c.use_button) h.whileInteractable = &day;
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
      g.frames(1);
      grew = grew || glow.transform().local_scale().x > 1.01f;
    }
    EXPECT_EQ(glow.active_self(), c.shown) << c.what;
    EXPECT_EQ(grew, c.shown) << c.what;
    EXPECT_LE(glow.transform().local_scale().x, 1 + h.grow + 1e-4f) << c.what;
  }
}

TEST(Highlight, TheGlowFollowsTheButtonFromFrameToFrame) {
  Game g;
  pf::GameObject& card = g.obj("Card");
  pf::Button& day = card.add<pf::Button>();
  day.interactable = false;
  pf::GameObject& glow = g.obj("Glow", &card);
  auto& h = card.add<LevelHighlight>();
  h.glow = &glow;
  h.whileInteractable = &day;
  g.frames(1);
  EXPECT_FALSE(glow.active_self());
  day.interactable = true;
  g.frames(1);
  EXPECT_TRUE(glow.active_self());
  day.interactable = false;
  g.frames(1);
  EXPECT_FALSE(glow.active_self());
}

// The picked button keeps its own opacity and gets the ring; the rest fade to a share of theirs.
TEST(ChoiceRowTest, OnePickedAtATime) {
  Game g;
  pf::GameObject& row_obj = g.obj("Row");
  auto& row = row_obj.add<ChoiceRow>();
  row.ringWidth = 3;
  row.restAlpha = 0.5f;
  std::vector<pf::Image*> faces;
  for (int i = 0; i < 3; ++i) {
    pf::GameObject& o = g.obj("Option" + std::to_string(i), &row_obj);
    pf::Image& img = o.add<pf::Image>();
    img.color.a = 0.9f;
    faces.push_back(&img);
    row.options.push_back(&o.add<pf::Button>());
  }
  auto expect_picked = [&](int picked, const char* when) {
    for (int k = 0; k < 3; ++k) {
      const bool on = k == picked;
      EXPECT_FLOAT_EQ(faces[static_cast<size_t>(k)]->color.a, on ? 0.9f : 0.45f) << when << " " << k;
      EXPECT_FLOAT_EQ(faces[static_cast<size_t>(k)]->shape.outline_width, on ? 3.0f : 0.0f) << when << " " << k;
    }
    EXPECT_EQ(row.picked, picked) << when;
  };
  g.frames(1);
  expect_picked(0, "at the start");
  row.Pick(2);
  expect_picked(2, "third picked");
  row.Pick(1);
  row.Pick(1);
  expect_picked(1, "second picked twice");
  row.Pick(5);
  expect_picked(5, "an index without an option");
}

}  // namespace
