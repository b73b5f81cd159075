#include "scenery/scenery_effects.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/media/material_fields.h"
#include "race/roster.h"

// A look reads as the list of its fields in declared order.
PF_RECORD(ChangeEnvTextures::TextureSetting) {
  using T = ChangeEnvTextures::TextureSetting;
  r.field("name", &T::name)
      .field("buildz1Texture", &T::buildz1Texture)
      .field("buildz2Texture", &T::buildz2Texture)
      .field("buildz3Texture", &T::buildz3Texture)
      .field("buildz4Texture", &T::buildz4Texture)
      .field("buildz5Texture", &T::buildz5Texture)
      .field("buildz6Texture", &T::buildz6Texture)
      .field("SkyScrpTexture", &T::SkyScrpTexture)
      .field("RoadTexture", &T::RoadTexture)
      .field("Grass1Texture", &T::Grass1Texture)
      .field("Grass2Texture", &T::Grass2Texture)
      .field("Skyboxs", &T::Skyboxs);
}

PF_REGISTER(WeatherSystem) {
  c.field("snow", &WeatherSystem::snow)
      .field("delay", &WeatherSystem::delay)
      .field("player", &WeatherSystem::player)
      .op("startCounter", &WeatherSystem::startCounter);
}

PF_REGISTER(ChangeEnvTextures) {
  using C = ChangeEnvTextures;
  c.field("buildz1", &C::buildz1)
      .field("buildz2", &C::buildz2)
      .field("buildz3", &C::buildz3)
      .field("buildz4", &C::buildz4)
      .field("buildz5", &C::buildz5)
      .field("buildz6", &C::buildz6)
      .field("SkyScrp", &C::SkyScrp)
      .field("Road", &C::Road)
      .field("Grass1", &C::Grass1)
      .field("Grass2", &C::Grass2)
      .field("SnowParticle", &C::SnowParticle)
      .field("RainParticle", &C::RainParticle)
      .field("SetTexture", &C::SetTexture)
      .op("Day", &C::Day)
      .op("Snow", &C::Snow)
      .op("Night", &C::Night);
}

PF_REGISTER(LightBlinking) {
  c.field("PointLight", &LightBlinking::PointLight)
      .field("Lighton", &LightBlinking::Lighton)
      .field("allow", &LightBlinking::allow);
}

PF_REGISTER(SearchLightWorking) { c.field("alpha", &SearchLightWorking::alpha); }

PF_REGISTER(SecurityCameraWorking) {}

// ---- snow cycle ----

void WeatherSystem::start() {
  // A roster on the same object overrides the player set in the scene, but only if it has one.
  if (auto* roster = object().get<dogsactive>(); roster && roster->germanshepherds) player = roster->germanshepherds;
  startCounter();
}

void WeatherSystem::startCounter() {
  if (snow) snow->set_active(false);
  start_sequence(cycle());
}

// One dry and one snowy spell; with a delay of 20 that is 20 seconds dry and 25 of snow. If the
// player is gone after the dry spell the cycle ends there, with the snow still hidden.
pf::Sequence WeatherSystem::cycle() {
  co_await pf::wait_seconds(delay);
  if (!player) co_return;
  if (snow) {
    const pf::Vec3 at = player->transform().position();
    const pf::Vec3 own = snow->transform().position();
    // Only x and z follow the player; the shower keeps its own height. It is placed before it is
    // shown, and stays there for the whole spell.
    snow->transform().set_position({at.x, own.y, at.z});
    snow->set_active(true);
  }
  co_await pf::wait_seconds(delay + 5);
  startCounter();
}

// ---- looks ----

void ChangeEnvTextures::apply(size_t look) {
  // SetTexture starts with two entries, so Night() returns here until a third is added.
  if (look >= SetTexture.size()) return;
  const TextureSetting& s = SetTexture[look];
  const std::pair<const std::shared_ptr<pf::Material>*, const std::string*> pairs[] = {
      {&buildz1, &s.buildz1Texture}, {&buildz2, &s.buildz2Texture}, {&buildz3, &s.buildz3Texture},
      {&buildz4, &s.buildz4Texture}, {&buildz5, &s.buildz5Texture}, {&buildz6, &s.buildz6Texture},
      {&SkyScrp, &s.SkyScrpTexture}, {&Road, &s.RoadTexture},       {&Grass1, &s.Grass1Texture},
      {&Grass2, &s.Grass2Texture}};
  for (const auto& [mat, tex] : pairs)
    if (*mat) (*mat)->main_texture = *tex;
  // A look without a sky keeps the present one.
  if (s.Skyboxs && object().scene()) object().scene()->render_settings().sky = *s.Skyboxs;
}

// ---- lights ----

void LightBlinking::update() {
  if (!allow) return;
  // Lowered before the step starts, so the frames during its one-second wait cannot start a second
  // one.
  allow = false;
  start_sequence(blink());
}

pf::Sequence LightBlinking::blink() {
  if (PointLight) PointLight->set_active(Lighton);
  Lighton = !Lighton;
  co_await pf::wait_seconds(1);
  allow = true;
}

void SearchLightWorking::update() {
  // About its parent, which is the world origin for a light that has none: a scene mounts the
  // sweep where it should be seen, rather than half under the ground at the origin.
  object().transform().set_local_position(
      {10 * std::sin(alpha * pf::kDeg2Rad), 5 * std::cos(alpha * pf::kDeg2Rad), 0});
  // A full turn takes 72 frames: 0 degrees is the top at (0, 5), 90 the side at (10, 0).
  alpha += 5;
}
