// The tutorial panels of both modes and the white fade image, for the race scene to place on
// its canvases. Each panel is an image whose direct children are its pages, in step order,
// all off; every page carries a picture of the control it teaches, a short text, a step
// count and its own OK and Skip buttons bound to the mode's tutorial.
//
// The steps highlight the tutorial's `controll` entries in this order, which the race scene
// follows when it fills them:
//   Bike Mode (Tutorials): 0 left, 1 right, 2 accelerate, 3 brake, 4 coin box, 5 pause.
//   Horse Mode (TutorialHorse): 0 turn left, 1 turn right, 2 jump, 3 sprint, 4 hand (smash),
//   5 stamina gauge, 6 pause.
#pragma once

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class Tutorials;
class TutorialHorse;

namespace tutorial_pages {

inline constexpr int kBikePages = 4;
inline constexpr int kHorsePages = 7;

// Builds the panel under `canvas`, off, and sets the tutorial's `tutorialPanel`.
pf::GameObject& build_bike_panel(pf::SceneBuilder& b, pf::GameObject& canvas, Tutorials& tutorial);
pf::GameObject& build_horse_panel(pf::SceneBuilder& b, pf::GameObject& canvas, TutorialHorse& tutorial);
// The full-screen white image of `Fadeinout.WhiteScreen`, under `canvas` (which should draw on
// top of everything else).
pf::Image& build_white_fade(pf::SceneBuilder& b, pf::GameObject& canvas);

}  // namespace tutorial_pages
