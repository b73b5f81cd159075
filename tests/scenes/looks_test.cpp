// The named looks: every sky look and particle preset a scene or template picks exists (an
// unknown name throws while building), each entry of the tables is picked somewhere, and a
// scene that picks a look gets exactly it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/settings_store.h"
#include "platform/media/render.h"
#include "scenes/looks.h"
#include "tests/temp_dir.h"

namespace {

void walk(const pf::GameObject& o, const std::function<void(const pf::GameObject&)>& visit) {
  visit(o);
  for (const pf::GameObject* c : o.children()) walk(*c, visit);
}

bool same(const looks::Particles& p, const pf::ParticleEmitter& e) {
  return e.rate == p.rate && e.lifetime == p.lifetime && e.speed == p.speed && e.size == p.size &&
         e.spread == p.spread && e.color == p.color && e.gravity == p.gravity;
}

bool same(const looks::Sky& s, const pf::RenderSettings& rs) {
  return rs.sky.top == s.top && rs.sky.bottom == s.bottom && rs.sky.clouds == s.clouds && rs.fog.enabled == s.fog.enabled &&
         rs.fog.color == s.fog.color && rs.fog.start == s.fog.start && rs.fog.end == s.fog.end;
}

// Builds every scene in both modes and every template, noting which entries they wear.
TEST(Looks, EveryNameTheScenesPickExistsAndEveryEntryIsPicked) {
  std::set<std::string_view> skies_seen, particles_seen;
  auto note = [&](const pf::GameObject& root) {
    walk(root, [&](const pf::GameObject& o) {
      for (const pf::ParticleEmitter* e : o.get_all<pf::ParticleEmitter>())
        for (const looks::Particles& p : looks::particles())
          if (same(p, *e)) particles_seen.insert(p.name);
    });
  };
  for (const std::string& scene : pf::SceneRegistry::instance().scene_names()) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(scene + " in mode " + std::to_string(mode));
      testkit::TempDir dir;
      pf::Engine eng{pf::EngineConfig{dir.path.string()}};
      RunState::of(eng).choice = mode;
      eng.prefs().set_int("Mode", mode);
      ASSERT_NO_THROW(eng.start(scene));
      ASSERT_NO_THROW(eng.frame(1.0f / 60));
      for (pf::Scene* s : eng.loaded_scenes()) {
        for (const looks::Sky& sky : looks::skies())
          if (same(sky, s->render_settings())) skies_seen.insert(sky.name);
        for (const auto& o : s->objects())
          if (!o->parent()) note(*o);
      }
    }
  }
  pf::Engine eng;
  for (const std::string& name : pf::SceneRegistry::instance().template_names()) {
    SCOPED_TRACE("template " + name);
    pf::GameObject* made = nullptr;
    ASSERT_NO_THROW(made = eng.instantiate(name, {}));
    if (made) note(*made);
  }
  for (const looks::Sky& s : looks::skies()) EXPECT_TRUE(skies_seen.count(s.name)) << "sky look " << s.name;
  for (const looks::Particles& p : looks::particles())
    EXPECT_TRUE(particles_seen.count(p.name)) << "particle preset " << p.name;
}

TEST(Looks, NamesAreUniqueAndAnUnknownOneThrows) {
  std::set<std::string_view> names;
  for (const looks::Sky& s : looks::skies()) EXPECT_TRUE(names.insert(s.name).second) << s.name;
  names.clear();
  for (const looks::Particles& p : looks::particles()) EXPECT_TRUE(names.insert(p.name).second) << p.name;
  EXPECT_THROW(looks::sky("NoSuchLook"), std::logic_error);
  EXPECT_THROW(looks::particle("NoSuchPreset"), std::logic_error);
}

// A look sets what it names and leaves the engine's defaults for the rest; its light is a
// directional one with the look's name, angles, colour and intensity.
TEST(Looks, ALookSetsTheSceneAndMakesItsLight) {
  for (const char* look : {"MainMenu", "GhostGallery", "Garage"}) {
    SCOPED_TRACE(look);
    pf::Engine eng;
    ASSERT_NE(eng.active_scene(), nullptr);
    const looks::Sky& want = looks::sky(look);
    pf::SceneBuilder b(eng, *eng.active_scene());
    pf::GameObject* light_obj = &looks::light_scene(b, look);
    const pf::RenderSettings& rs = eng.active_scene()->render_settings();
    const pf::RenderSettings defaults;
    EXPECT_TRUE(same(want, rs));
    EXPECT_EQ(rs.sky.name, want.sky_name.empty() ? defaults.sky.name : std::string(want.sky_name));
    EXPECT_EQ(rs.ambient, want.ambient.value_or(defaults.ambient));
    EXPECT_EQ(light_obj->name(), want.light_name);
    const pf::Light* light = light_obj->get<pf::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, pf::LightType::directional);
    EXPECT_EQ(light->intensity, want.light_intensity);
    EXPECT_EQ(light->color, want.light_color);
    pf::Vec3 expected = pf::Quat::euler(want.light_angles) * pf::Vec3::forward();
    EXPECT_NEAR(pf::dot(light_obj->transform().forward(), expected), 1, 1e-5f);
  }
}

}  // namespace
