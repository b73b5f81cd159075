// The front end's scenes as built: every control calls an operation that exists, every field
// the screens switch is set, and the level cards save the table indices in play order and show
// their levels' environments.
#include <gtest/gtest.h>

#include <set>

#include "frontend/clmanager.h"
#include "frame/run_state.h"
#include "frontend/gameplay.h"
#include "frontend/mainmenu.h"
#include "frontend/modes.h"
#include "platform/ui/ui.h"
#include "race/level_table.h"
#include "rewards/time_reward.h"
#include "scenes/front_look.h"
#include "services/ads_manager.h"
#include "services/cross_promo.h"
#include "tests/frontend/frontend_test_kit.h"

namespace {

using front_test::Game;

// Each binding's target is there and has the operation, with an argument when it takes one.
void expect_bindings_resolve(pf::Engine& eng, const std::string& scene) {
  // Counts the buttons so that a scene that was built without its controls cannot pass with
  // nothing to check.
  int buttons = 0;
  for (pf::Scene* s : eng.loaded_scenes())
    for (auto& o : s->objects()) {
      // Holds pointers to the lists, not copies. The button's three lists are assigned as a whole,
      // which replaces the contents, so the back action has to be appended after them.
      std::vector<const std::vector<pf::Binding>*> lists;
      if (auto* b = o->get<pf::Button>()) {
        ++buttons;
        lists = {&b->on_click, &b->on_press, &b->on_release};
      }
      if (auto* back = o->get<pf::BackAction>()) lists.push_back(&back->on_back);
      for (auto* list : lists)
        for (const pf::Binding& bind : *list) {
          // An ASSERT in a helper leaves only the helper: the calling test goes on to its next
          // scene. It is needed here because the target is dereferenced next.
          ASSERT_TRUE(bind.target) << scene << ": " << o->name() << " " << bind.op;
          const pf::ClassInfo* cls = bind.target->class_info();
          ASSERT_NE(cls, nullptr) << scene << ": " << o->name();
          EXPECT_NE(cls->op(bind.op), nullptr) << scene << ": " << o->name() << " calls " << bind.op;
        }
    }
  EXPECT_GT(buttons, 5) << scene;
}

TEST(FrontScenes, EveryControlCallsAnOperationThatExists) {
  for (int choice : {0, 1}) {
    for (const char* scene : {"MainMenu", "InAppPurchase", "CrazyLevelScene"}) {
      SCOPED_TRACE(std::string(scene) + " choice " + std::to_string(choice));
      Game g;
      RunState::of(g.eng).choice = choice;
      g.eng.start(scene);
      g.frames(2);
      expect_bindings_resolve(g.eng, scene);
    }
  }
}

TEST(FrontScenes, TheGarageHasEveryObjectItSwitches) {
  Game g;
  g.eng.start("InAppPurchase");
  auto* gp = g.eng.find_of_type<gameplay>();
  ASSERT_NE(gp, nullptr);
  // The fields come from the class's registered list, so an object or component field added there
  // is covered without a change here.
  const pf::ClassInfo* cls = pf::registered_class<gameplay>;
  for (const pf::FieldInfo& f : cls->fields) {
    // Static fields belong to no instance, and numbers or text cannot be null, so both are passed
    // over.
    if (f.is_static || (f.type != pf::FieldType::object && f.type != pf::FieldType::component)) continue;
    EXPECT_FALSE(f.get(gp).is_null()) << f.name;
  }
  // The loop above looks at single references; the lists are checked by their length.
  EXPECT_EQ(gp->bikes.size(), 3u);
  EXPECT_EQ(gp->Horses.size(), 3u);
  EXPECT_EQ(gp->environment.size(), 2u);
  EXPECT_EQ(gp->background.size(), 2u);
  for (auto* m : {&gp->BikeM1, &gp->BikeM5, &gp->DefaultMaterialBike, &gp->M1, &gp->M3, &gp->DefaultMaterialHorse})
    EXPECT_TRUE(*m);
}

TEST(FrontScenes, TheMenuAndItsModePanelHaveWhatTheySwitch) {
  Game g;
  g.eng.start("MainMenu");
  g.frames(1);
  auto* menu = g.eng.find_of_type<mainmenu>();
  ASSERT_NE(menu, nullptr);
  for (const pf::FieldInfo& f : pf::registered_class<mainmenu>->fields) {
    if (f.is_static || (f.type != pf::FieldType::object && f.type != pf::FieldType::component)) continue;
    EXPECT_FALSE(f.get(menu).is_null()) << f.name;
  }
  // Asserted because the next two lines index children 0 and 1, the pictures for music on and
  // music off.
  ASSERT_GE(menu->musicbtn->children().size(), 2u);
  EXPECT_TRUE(menu->musicbtn->children()[0]->active_self()) << "music on as laid out";
  EXPECT_FALSE(menu->musicbtn->children()[1]->active_self());
  // The mode panel is looked up only after PlayLevel() and one more frame have opened it.
  menu->PlayLevel();
  g.frames(1);
  auto* modes = g.eng.find_of_type<Modes>();
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->CnvFreeMode);
  EXPECT_TRUE(modes->lockImage);
}

// Reads the level number from each child of a panel, in child order. One child that is not a
// button with a single setLevel call makes the whole result empty, so the comparison with the
// expected list fails rather than skipping that card.
std::vector<int> levels_of(const pf::GameObject& panel) {
  std::vector<int> out;
  for (const pf::GameObject* b : panel.children()) {
    const pf::Button* btn = b->get<pf::Button>();
    if (!btn || btn->on_click.size() != 1 || btn->on_click[0].op != "setLevel") return {};
    out.push_back(btn->on_click[0].arg);
  }
  return out;
}

TEST(FrontScenes, LevelCardsSaveTheTableIndicesInPlayOrder) {
  Game g;
  g.eng.start("CrazyLevelScene");
  auto* cl = g.eng.find_of_type<CLManager>();
  ASSERT_NE(cl, nullptr);
  ASSERT_EQ(cl->container.size(), 2u);
  std::vector<int> bike = {0, 1, 2, 3, 4}, horse;
  for (int i = 25; i < 40; ++i) bike.push_back(i);
  for (int i = 5; i < 25; ++i) horse.push_back(i);
  EXPECT_EQ(levels_of(*cl->container[0]), bike);
  EXPECT_EQ(levels_of(*cl->container[1]), horse);
  EXPECT_EQ(cl->levelIcons1.size(), 20u);
  EXPECT_EQ(cl->levelIcons2.size(), 20u);
  EXPECT_FALSE(cl->lockImage.empty());
  EXPECT_NE(g.eng.textures().find(cl->lockImage), nullptr) << "the lock picture exists";
  for (const auto& icon : cl->levelIcons1) EXPECT_NE(g.eng.textures().find(icon), nullptr) << icon;
  // Each card shows the environment its level is set in, as the level table has it.
  for (int mode = 0; mode < 2; ++mode) {
    const std::vector<std::string>& icons = mode ? cl->levelIcons2 : cl->levelIcons1;
    const std::vector<int> cards = mode ? horse : bike;
    for (size_t i = 0; i < cards.size(); ++i)
      EXPECT_EQ(icons[i], look::env_card(levels::row(cards[i])->environment)) << "mode " << mode << " card " << i + 1;
  }
  // The cards that once showed the wrong scenery: Bike Mode has no snow level, and the first
  // Horse-Mode level is a city race.
  for (const std::string& icon : cl->levelIcons1) EXPECT_NE(icon, look::kCardSnow);
  EXPECT_EQ(cl->levelIcons1[10], look::kCardDesert);
  EXPECT_EQ(cl->levelIcons2[0], look::kCardCity);
}

// The operations a control calls, by the names of their classes and operations.
std::vector<std::string> calls(const pf::GameObject* o) {
  // Stays empty for a null object or one without a button, and a binding without a target is
  // written as "null.", so a mismatch shows in the failure text instead of crashing.
  std::vector<std::string> out;
  const pf::Button* btn = o ? o->get<pf::Button>() : nullptr;
  if (!btn) return out;
  for (const pf::Binding& b : btn->on_click)
    out.push_back(std::string(b.target ? b.target->type_name() : "null") + "." + b.op);
  return out;
}

// The rewards' and services' controls of the menu and the garage, and what each one calls.
TEST(FrontScenes, RewardAndServiceControlsCallTheirOperations) {
  struct Case {
    const char* scene;
    const char* control;
    // Compared as a whole list, so the order of the calls matters too: DailyReward calls the menu
    // first and then the reward manager.
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {"MainMenu", "DailyReward", {"mainmenu.DailyRewardshow", "DailyRewardManage.dailyrewardbtn"}},
      {"MainMenu", "CoinVideo", {"mainmenu.videowatching"}},
      {"MainMenu", "Rate", {"mainmenu.Rateus"}},
      {"MainMenu", "MoreGames", {"mainmenu.more"}},
      {"MainMenu", "Claim", {"TimeReward.ClaimReward"}},
      {"MainMenu", "Levels", {"Modes.watchVideo"}},
      {"InAppPurchase", "WatchVideo", {"gameplay.videowatching"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.control);
    Game g;
    g.eng.start(c.scene);
    g.frames(1);
    // Takes the first object with this name that also has a button; others that share the name,
    // such as a panel, are passed over.
    pf::GameObject* found = nullptr;
    for (pf::Scene* s : g.eng.loaded_scenes())
      for (auto& o : s->objects())
        if (!found && o->name() == c.control && o->get<pf::Button>()) found = o.get();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(calls(found), c.ops);
  }
}

// The first scene holds the ad managers and the promotion list's downloader, and they are the
// same ones on the menu after it.
TEST(FrontScenes, TheFirstSceneHoldsWhatLivesForTheRun) {
  Game g;
  g.eng.start("Splash");
  g.frames(1);
  ASSERT_TRUE(g.eng.kept<AdsSDKManager>());
  ASSERT_TRUE(g.eng.kept<AppOpenManager>());
  ASSERT_TRUE(g.eng.kept<CrossPromo>());
  AdsSDKManager* ads = g.eng.kept<AdsSDKManager>().get();
  CrossPromo* promo = g.eng.kept<CrossPromo>().get();
  g.eng.load_scene("MainMenu");
  g.frames(3);
  EXPECT_EQ(g.eng.active_scene_name(), "MainMenu");
  EXPECT_EQ(g.eng.kept<AdsSDKManager>().get(), ads);
  EXPECT_EQ(g.eng.kept<CrossPromo>().get(), promo);
  EXPECT_TRUE(g.eng.kept<TimeReward>());
}

}  // namespace
