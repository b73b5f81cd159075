// The game's logo art, drawn from widgets: a rider on a bike made of discs and bars. Used by
// the splash, the main menu's intro and the loading screens.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace art {

// Round sprites the logo needs ("disc", "ring"), made once per engine.
void add_logo_textures(pf::Engine& engine);

// The bike logo under `parent`, centred on `center`; `scale` 1 is about 300 x 200 pixels.
// Returns the group object, whose position moves the whole logo.
pf::GameObject& bike_logo(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 center,
                          float scale = 1);

// The loading layer both loading screens show: a full-screen panel under `parent` with the
// logo, a "LOADING" caption, a bar's filler image (empty) and a slider beneath it.
struct LoadingLayer {
  pf::GameObject* layer;
  pf::Image* filler;
  pf::Slider* slider;
};
LoadingLayer loading_layer(pf::SceneBuilder& b, pf::GameObject& parent, const std::string& slider_name);

}  // namespace art
