// Particles belong to the scene whose emitters sent them flying: within it they outlive a
// stopped or destroyed emitter, and they go when it unloads.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "tests/temp_dir.h"

namespace {

void build_sparks(pf::SceneBuilder& b) {
  auto& e = b.object("Sparks").add<pf::ParticleEmitter>();
  e.rate = 100;
  e.lifetime = 1;
  b.object("KeptSparks").add<pf::ParticleEmitter>().lifetime = 1;
}
void build_quiet(pf::SceneBuilder& b) { b.object("Nothing"); }
PF_SCENE("ParticlesTestSparks", build_sparks);
PF_SCENE("ParticlesTestQuiet", build_quiet);

struct World {
  testkit::TempDir dir{"brindle-particles"};
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  World() {
    eng.start("ParticlesTestSparks");
    eng.frame(1.0f / 60);
  }
  // What the window would draw after `dt`: every loaded scene's particles, stepped.
  size_t step(float dt) {
    size_t n = 0;
    for (pf::Scene* s : eng.loaded_scenes()) {
      s->particles().step(dt);
      n += s->particles().count();
    }
    return n;
  }
  pf::ParticleEmitter& emitter(const char* name) { return *eng.find(name)->get<pf::ParticleEmitter>(); }
};

TEST(Particles, AnEmittersParticlesOutliveItWithinItsScene) {
  const struct {
    const char* what;
    void (*end)(World&);
  } cases[] = {
      {"stopped", [](World& w) { w.emitter("Sparks").stop(); }},
      {"destroyed", [](World& w) { w.eng.destroy_immediate(w.eng.find("Sparks")); }},
      {"switched off", [](World& w) { w.eng.find("Sparks")->set_active(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.eng.destroy_immediate(w.eng.find("KeptSparks"));
    const size_t flying = w.step(0.5f);
    EXPECT_GE(flying, 40u) << "100 a second for half a second";
    c.end(w);
    EXPECT_EQ(w.step(0.25f), flying) << "none new, none spent yet";
    EXPECT_EQ(w.step(0.8f), 0u) << "a second's life each, then gone";
  }
}

TEST(Particles, AnUnloadedScenesParticlesGoWithIt) {
  World w;
  ASSERT_GT(w.step(0.5f), 0u);
  // An emitter kept across the load: what it gave off so far stays with the scene it left.
  w.eng.dont_destroy_on_load(w.eng.find("KeptSparks"));
  w.emitter("KeptSparks").stop();
  w.eng.load_scene("ParticlesTestQuiet");
  w.eng.frame(1.0f / 60);
  ASSERT_EQ(w.eng.active_scene_name(), "ParticlesTestQuiet");
  EXPECT_EQ(w.step(0), 0u) << "the race's sparks stay behind with it";
  // The kept emitter now emits into the scene that keeps it.
  w.emitter("KeptSparks").play();
  EXPECT_GT(w.step(0.5f), 0u);
  EXPECT_EQ(w.eng.active_scene()->particles().count(), 0u);
  EXPECT_GT(w.eng.persistent_scene().particles().count(), 0u);
}

}  // namespace
