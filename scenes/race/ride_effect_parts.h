// The ride effects of the race's player riders (riders/ride_effects.h): emitters for the dust
// behind the wheels or hooves and for what a hit knocks off, on the riders race_scene.cpp has
// built, each driving the race camera it is given while that camera follows it.
#pragma once

#include "platform/core/scene.h"
#include "platform/media/render.h"

namespace race_parts {

// A player bike: dust behind its rear wheel, sparks off a hit.
void give_bike_effects(pf::SceneBuilder& b, pf::GameObject& bike, pf::Camera& camera);
// The Horse-Mode player: dust behind both hind hooves, splinters and dust off a hit.
void give_horse_effects(pf::SceneBuilder& b, pf::GameObject& horse_player, pf::Camera& camera);

}  // namespace race_parts
