// The loading screens draw one progress bar: the loader's slider lies under its filler, in
// the same place and size, and no other bar shows.
#include <gtest/gtest.h>


#include "frame/scene_loading.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "tests/temp_dir.h"

namespace {

int shown_sliders(pf::GameObject& o) {
  if (!o.active_in_hierarchy()) return 0;
  int n = o.get<pf::Slider>() ? 1 : 0;
  for (pf::GameObject* c : o.children()) n += shown_sliders(*c);
  return n;
}

TEST(LoadingScreen, TheSliderLiesUnderTheFillerAsOneBar) {
  testkit::TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  eng.start("Loading");
  eng.frame(1.0f / 60);
  auto* loader = eng.find_of_type<loadingscene>();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->bar && loader->loadingBarFiller);
  const pf::Rect bar = loader->bar->screen_rect(), fill = loader->loadingBarFiller->screen_rect();
  EXPECT_FLOAT_EQ(bar.x, fill.x);
  EXPECT_FLOAT_EQ(bar.y, fill.y);
  EXPECT_FLOAT_EQ(bar.w, fill.w);
  EXPECT_FLOAT_EQ(bar.h, fill.h);
  pf::GameObject* layer = loader->loadobj.get();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(shown_sliders(*layer), 1);
  // The filler draws after the slider, so its fill is the one seen.
  const auto& kids = layer->children();
  auto index_of = [&](const pf::GameObject* o) {
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i] == o) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(index_of(&loader->bar->object()), index_of(&loader->loadingBarFiller->object()));
}

}  // namespace
