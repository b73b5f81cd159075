// The race scene's pieces that come with the ghost, skins, tutorials, cut-scenes and the
// horse player's combat, for the race scene and the rider builders to call. Each function
// adds the behaviours and content of its part and fills their fields; what belongs to the
// caller (which objects are the controls, the level manager) is passed in.
#pragma once

#include <array>
#include <vector>

#include "platform/core/scene.h"

class Ghost;
class LevelCutScenes;
class Fadeinout;
class Tutorials;
class TutorialHorse;
class TextureChange;
class AttackTriggerC;
namespace pf {
class Animator;
}

namespace race_parts {

struct Cutscenes {
  LevelCutScenes* cuts = nullptr;
  Fadeinout* fade = nullptr;
  std::array<pf::GameObject*, 2> cameras{};  // off; each drifts with CameraMove while shown
};
// On the manager object: `LevelCutScenes` with two cut-scene cameras and one entry per level
// (entry i takes `camera_positions[i]`), and `Fadeinout` with the white image on `top_canvas`
// (a canvas drawn above everything else), where the cut-scene's skip button lies over it.
Cutscenes build_cutscenes(pf::SceneBuilder& b, pf::GameObject& manager, pf::GameObject& top_canvas,
                          const std::vector<std::vector<pf::GameObject*>>& camera_positions);

struct TutorialSet {
  Tutorials* bike = nullptr;
  TutorialHorse* horse = nullptr;
};
// On the manager object, with both panels on `canvas`. The caller fills each tutorial's
// `controll` in the order scenes/race/tutorial_pages.h gives.
TutorialSet build_tutorials(pf::SceneBuilder& b, pf::GameObject& manager, pf::GameObject& canvas);

// The race's skin object over the player's rider meshes: the suits of the three bikes' riders
// and the coats of the three horse models, which it dresses in the default look
// (skin_materials::bike(0), horse(0)).
TextureChange& build_skins(pf::SceneBuilder& b, const std::array<pf::GameObject*, 3>& bike_suits,
                           const std::array<pf::GameObject*, 3>& horse_coats);

// A model the player rides records the ghost.
Ghost& give_ghost(pf::GameObject& model);

// The horse-mode player's attack component (it tags the player "Player"), the `Manager` that
// names the game-manager object, the contacts with stamina pickups and hurdles, and rock
// smashing with the on-screen hand button. `anim` is the rider's animator.
AttackTriggerC& equip_horse_player(pf::SceneBuilder& b, pf::GameObject& player, pf::GameObject& manager,
                                   pf::GameObject* hand_button, pf::Animator* anim);

}  // namespace race_parts
