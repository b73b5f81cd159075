// Particles belong to the scene whose emitters sent them flying: within it they outlive a
// stopped or destroyed emitter, and they go when it unloads.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST(Particles, BurstsAndATrailAlongTheEmittersWay) {
  World w;
  w.eng.destroy_immediate(w.eng.find("KeptSparks"));
  pf::ParticleEmitter& e = w.emitter("Sparks");
  e.look = pf::ParticleLook::spark;
  e.growth = 2;
  e.speed = 0;
  e.gravity = {};
  // A burst waits for the window's step, playing or not, held to its cap.
  e.stop();
  w.step(1);
  e.burst(30);
  e.burst(-5);
  EXPECT_EQ(e.pending_burst(), 30);
  EXPECT_EQ(w.step(0), 0u) << "no step, no particles";
  EXPECT_EQ(w.step(0.1f), 30u);
  EXPECT_EQ(e.pending_burst(), 0);
  e.burst(pf::ParticleEmitter::kMaxBurst * 3);
  EXPECT_EQ(e.pending_burst(), pf::ParticleEmitter::kMaxBurst);
  // Switched off, what it held is dropped rather than let out when it comes back.
  e.object().set_active(false);
  w.step(0.1f);
  e.object().set_active(true);
  EXPECT_EQ(e.pending_burst(), 0);
  w.step(1);  // the burst's particles are spent
  ASSERT_EQ(w.step(0), 0u);

  // A steady flow from an emitter that moved 10 units in a step: spread along the way, not
  // in a clump where it ended up; each with its look, and growing as it ages.
  e.play();
  e.rate = 100;
  ASSERT_GE(w.step(0.1f), 9u);
  const pf::Vec3 from = e.object().transform().position();
  e.object().transform().set_position(from + pf::Vec3{0, 0, 10});
  w.step(0.1f);
  float nearest = 1e9f, furthest = -1e9f;
  int fresh = 0;
  w.eng.active_scene()->particles().each([&](const pf::Particle& p) {
    EXPECT_EQ(p.look, pf::ParticleLook::spark);
    EXPECT_NEAR(p.size, e.size + 2 * p.age, 1e-4f);
    if (p.age > 0) return;
    ++fresh;
    nearest = std::min(nearest, p.pos.z - from.z);
    furthest = std::max(furthest, p.pos.z - from.z);
  });
  EXPECT_GE(fresh, 9);
  EXPECT_LT(nearest, 2.5f);
  EXPECT_NEAR(furthest, 10, 1e-3f);
}

}  // namespace
