// Scene loading by name and in the background, objects kept across loads, templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

// The single-instance pattern the game's persistent objects use.
class Keeper : public pf::Behaviour {
  PF_BEHAVIOUR(Keeper)

 public:
  int starts = 0;
  void start() override {
    ++starts;
    pf::Ref<Keeper>& instance = engine().kept<Keeper>();
    if (instance && instance.get() != this) {
      engine().destroy_immediate(&object());
      return;
    }
    instance = this;
    engine().dont_destroy_on_load(&object());
  }
};
PF_REGISTER(Keeper) { c.shared_field("instance", &pf::Kept<Keeper>::instance).field("starts", &Keeper::starts); }

class Marker : public pf::Behaviour {
  PF_BEHAVIOUR(Marker)

 public:
  int value = 0;
  // Stays -1 until awake runs, so a test can tell "awake never ran" from "awake saw the default
  // value 0".
  int seen_at_awake = -1;
  void awake() override { seen_at_awake = value; }
};
PF_REGISTER(Marker) { c.field("value", &Marker::value); }

void build_keep_a(pf::SceneBuilder& b) {
  b.object("Keeper").add<Keeper>();
  b.object("OnlyInA");
}
void build_keep_b(pf::SceneBuilder& b) { b.object("OnlyInB"); }

// Twenty pieces of work: a background load shows progress in twentieths.
void build_big(pf::SceneBuilder& b) {
  b.object("Root");
  // The index is captured by copy because a background load may run a part in a later frame, long
  // after this loop and its variable are gone.
  for (int i = 0; i < 20; ++i)
    b.part([i](pf::SceneBuilder& sb) {
      pf::GameObject& o = sb.object("Piece" + std::to_string(i));
      o.add<Marker>().value = i;
    });
}

PF_SCENE("TestKeepA", build_keep_a);
PF_SCENE("TestKeepB", build_keep_b);
PF_SCENE("TestBig", build_big);
PF_TEMPLATE("TestMarker", [](pf::Engine& e, pf::GameObject* parent) -> pf::GameObject& {
  pf::GameObject& o = e.create_object("Marker", parent);
  o.add<Marker>().value = 42;  // set before its awake, as scene content is
  return o;
});

struct SceneTest : ::testing::Test {
  pf::Engine eng;
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(1.0f / 60);
  }
};

TEST_F(SceneTest, LoadsReplaceTheSceneAtTheEndOfTheFrameAndKeptObjectsSurvive) {
  eng.start("TestKeepA");
  frames(1);
  ASSERT_TRUE(eng.kept<Keeper>());
  pf::ObjRef kept = &eng.kept<Keeper>()->object();
  eng.load_scene("TestKeepB");
  EXPECT_EQ(eng.active_scene_name(), "TestKeepA") << "not before the end of the frame";
  frames(1);
  EXPECT_EQ(eng.active_scene_name(), "TestKeepB");
  EXPECT_EQ(eng.find("OnlyInA"), nullptr);
  EXPECT_NE(eng.find("OnlyInB"), nullptr);
  EXPECT_TRUE(kept);
  EXPECT_EQ(eng.find("Keeper"), kept.get());
}

TEST_F(SceneTest, ASecondCopyOfASingleInstanceObjectDestroysItself) {
  eng.start("TestKeepA");
  frames(1);
  for (int i = 0; i < 3; ++i) {
    eng.load_scene("TestKeepA");
    // The first frame ends with the load, and the second gives the new scene's Keeper time to run
    // its start and remove itself.
    frames(2);
  }
  EXPECT_EQ(eng.find_all_with_tag("Untagged").size(), 2u) << "one keeper and this scene's OnlyInA";
  int keepers = 0;
  // Goes through every loaded scene and not just the active one, so a kept object is counted
  // wherever it lives.
  for (pf::Scene* s : eng.loaded_scenes())
    for (auto& o : s->objects())
      if (o->name() == "Keeper") ++keepers;
  EXPECT_EQ(keepers, 1);
}

TEST_F(SceneTest, BackgroundLoadReportsRisingProgressAndCompletes) {
  eng.start("TestKeepB");
  auto load = eng.load_scene_async("TestBig");
  std::vector<float> seen;
  int guard = 0;
  // The guard ends the loop after 100 frames, so a load that never completes fails the ASSERT
  // below instead of hanging the test.
  while (!load->done && guard++ < 100) {
    frames(1);
    seen.push_back(load->progress);
    if (!load->done) {
      EXPECT_EQ(eng.active_scene_name(), "TestKeepB") << "the old scene stays until the load is done";
      EXPECT_EQ(eng.find("Piece0"), nullptr) << "nothing of the new scene is live before it is done";
    }
  }
  ASSERT_TRUE(load->done);
  EXPECT_GE(seen.size(), 20u) << "the work is spread over frames";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  // In steps of one twentieth, 17 of 20 gives 0.85, strictly between the two bounds. Progress that
  // jumped from low to complete would have no such value.
  EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](float p) { return p > 0.8f && p < 0.9f; }), seen.end());
  EXPECT_EQ(eng.active_scene_name(), "TestBig");
  ASSERT_NE(eng.find("Piece19"), nullptr);
  EXPECT_EQ(eng.find("Piece19")->get<Marker>()->seen_at_awake, 19) << "fields are set before awake";
}

TEST_F(SceneTest, UnknownScenesLogAndChangeNothing) {
  eng.start("TestKeepB");
  // Drops the event recorded by the start, so the two events counted below come from the two
  // failed loads, one each.
  eng.events().take();
  auto load = eng.load_scene_async("NoSuchScene");
  // The failure shows on the returned handle at once, before any frame has run.
  EXPECT_TRUE(load->failed);
  eng.load_scene("NoSuchScene");
  frames(1);
  EXPECT_EQ(eng.active_scene_name(), "TestKeepB");
  auto ev = eng.events().take();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_NE(ev[0].find("NoSuchScene"), std::string::npos);
}

TEST_F(SceneTest, SceneLoadedIsRecordedAndNotified) {
  std::vector<std::string> loaded;
  // Registered before the start, so the first scene is reported through the callback as well as
  // the one loaded later.
  eng.on_scene_loaded([&](pf::Scene& s) { loaded.push_back(s.name()); });
  eng.start("TestKeepB");
  eng.load_scene("TestKeepA");
  frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"TestKeepB", "TestKeepA"}));
  auto ev = eng.events().take();
  EXPECT_EQ(ev, (std::vector<std::string>{"scene TestKeepB", "scene TestKeepA"}));
}

TEST_F(SceneTest, TemplatesAreBuiltWholeBeforeTheirAwake) {
  eng.start("TestKeepB");
  pf::GameObject* o = eng.instantiate("TestMarker", {1, 2, 3});
  ASSERT_NE(o, nullptr);
  // The template sets 42 after adding the component, so seeing 42 means awake waited until the
  // whole template had been built.
  EXPECT_EQ(o->get<Marker>()->seen_at_awake, 42);
  EXPECT_EQ(o->transform().position(), (pf::Vec3{1, 2, 3}));
  EXPECT_EQ(eng.instantiate("NoSuchTemplate", {}), nullptr);
}

TEST_F(SceneTest, RelaunchResetsClassWideFields) {
  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find("Keeper");
  eng.start("TestKeepA");
  frames(1);
  EXPECT_TRUE(eng.kept<Keeper>());
  EXPECT_EQ(pf::format_value(cls->field("instance")->get(pf::Subject(eng))), "Keeper");
  // A new launch keeps nothing of the first: its class-wide fields start afresh.
  pf::Engine relaunched;
  EXPECT_FALSE(relaunched.kept<Keeper>());
  EXPECT_TRUE(cls->field("instance")->get(pf::Subject(relaunched)).is_null());
  EXPECT_TRUE(cls->field("instance")->is_static);
}

}  // namespace
