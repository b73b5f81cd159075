// The game's logo art, drawn from widgets: a rider on a bike made of discs and bars. Used by
// the splash, the main menu's intro and the loading screens.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace art {

// Round sprites the logo needs ("disc", "ring"), made once.
void add_logo_textures();

// The bike logo under `parent`, centred on `center`; `scale` 1 is about 300 x 200 pixels.
// Returns the group object, whose position moves the whole logo.
pf::GameObject& bike_logo(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 center,
                          float scale = 1);

}  // namespace art
