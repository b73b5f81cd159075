// The look of the four environments: their pictures, materials and skies, the part of each
// that every level of it shares (ground, sun, air), and the scenery that lines a route.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/scene.h"
#include "platform/media/render.h"
#include "scenes/race/route.h"
#include "scenes/race/track_builder.h"

namespace race {

// The materials a track is drawn with in one environment.
struct TrackLook {
  std::shared_ptr<pf::Material> road, kerb, wall, pavement, chequer, post, banner;
};

// The scene's materials of an environment's track; its pictures go into the engine's library.
TrackLook track_look(pf::SceneBuilder& b, Env env);
// A new sky material of the environment.
std::shared_ptr<pf::SkyMaterial> sky(Env env);

// Paint the race world's pictures into the engine's library, once for the engine: the roads,
// kerbs and lines; the grounds and facades. (Whatever needs one paints them all first too.)
void paint_road_pictures(pf::SceneBuilder& b);
void paint_ground_pictures(pf::SceneBuilder& b);

// The shared part of an environment: ground, sun, fog and ambient light; off when built.
// Not `full`, it is only its root and its air (fog and ambient light): an environment no
// level of this load is ridden in.
pf::GameObject& build_environment(pf::SceneBuilder& b, Env env, pf::GameObject* parent, bool full = true);

// Scenery on both sides of a track of `width` along `route`, under `parent`; `seed` makes
// each level's street its own.
void line_route(pf::SceneBuilder& b, Env env, const Route& route, float width, uint32_t seed,
                pf::GameObject& parent);

// Tools shared with the track builder.
// The scene's material of this name, colour and texture.
std::shared_ptr<pf::Material> race_material(pf::SceneBuilder& b, const std::string& name, pf::Color color,
                                            const std::string& texture = {}, bool unlit = false);
// Where the race world's pictures go.
pf::TextureLibrary& pictures(pf::SceneBuilder& b);
// A strip along the route between two sides (half-widths), at heights y0 and y1 on those
// sides; texture v runs along the route, one repeat every `v_repeat` units.
std::shared_ptr<pf::Mesh> route_strip(const Route& route, float width, float side0, float side1, float y0, float y1,
                                      float v_repeat, float from = 0, float to = -1);

}  // namespace race
