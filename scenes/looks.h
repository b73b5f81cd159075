// The scenes' named looks, as data: the sky, air and sun a scene is lit by, and the particle
// effects its objects give off. A scene picks an entry by name. A name that is not in its
// table is a programming error and throws; tests/scenes/looks_test.cpp checks every name the
// scenes' sources use.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/media/render.h"

namespace looks {

// A scene's sky gradient, ambient light and fog, and its one directional light.
struct Sky {
  std::string_view name;
  pf::Color top, bottom;
  std::string_view sky_name{};      // the sky's own name; empty: the engine's default
  std::optional<pf::Color> ambient{};  // none: the engine's default
  pf::FogSettings fog{};             // off unless the look has fog
  std::string_view light_name = "Sun";  // the studio scenes call theirs "Key Light"
  pf::Vec3 light_angles{};           // Euler degrees
  float light_intensity = 1;
  pf::Color light_color = pf::Color::white();
  pf::SkyClouds clouds = pf::SkyClouds::none;
};

// An emitter's settings.
struct Particles {
  std::string_view name;
  float rate, lifetime, speed, size, spread;
  pf::Color color;
  pf::Vec3 gravity;
  pf::ParticleLook look = pf::ParticleLook::soft;
  float growth = 0;  // size added a second
};

std::span<const Sky> skies();
std::span<const Particles> particles();
const Sky& sky(std::string_view name);
const Particles& particle(std::string_view name);

// Sets the scene's sky, ambient light and fog from the look, and makes its light; returns the
// light's object.
pf::GameObject& light_scene(pf::SceneBuilder& b, std::string_view look);
// An emitter with the preset's settings on `o`.
pf::ParticleEmitter& emit(pf::GameObject& o, std::string_view preset);

}  // namespace looks
