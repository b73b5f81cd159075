// Moving decorations for menu screens: a spinning tyre emblem and a gliding hint arrow.
#pragma once

#include <string>

#include "platform/core/engine.h"

// Adds to `canvas` (a full-screen canvas of the 1280 x 720 reference screen):
//   "MenuWheel"  top left at (90, 630): a tyre emblem turning at 60 degrees a second;
//   "MenuHint"   at (360, 360): an arrow pointing right that glides 40 pixels towards the
//                centre of the screen and back every half second.
void add_menu_decorations(pf::SceneBuilder& b, pf::GameObject& canvas);

namespace deco {

// Sprite names of the pictures the decorations use; made on first use.
inline const std::string kArrowSprite = "deco_arrow";  // points right (+x)
inline const std::string kWheelSprite = "deco_wheel";  // a tyre with spokes
void make_sprites(pf::Engine& engine);

// A hint arrow under `parent` at `pos` that glides by `travel` pixels (local) and back.
pf::GameObject& hint_arrow(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos,
                           pf::Vec2 travel);

}  // namespace deco
