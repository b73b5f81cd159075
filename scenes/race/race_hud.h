// The race's display and panels: timer, counters, distance bars, the start banner, the info,
// pause, success, game-over, skip, rate and notification panels, and the Horse-Mode control
// choice. Built into one canvas and wired into the level manager's fields and buttons.
#pragma once

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class QuestManager;

namespace race_hud {

// Builds every widget under a new canvas and fills the level manager's display fields.
pf::GameObject& build(pf::SceneBuilder& b, QuestManager& qm);

// A likeness of the coin box under `parent`, off, where the coin box sits: what the bike
// tutorial points at on its coins page. The coin box itself is the level's to show.
pf::GameObject& coin_box_cue(pf::SceneBuilder& b, pf::GameObject& parent);

// The Horse-Mode hand button that smashes a rock in reach, under the race display `hud`; off
// until a rock comes near. The caller binds it.
pf::Button& hand_button(pf::SceneBuilder& b, pf::GameObject& hud);

}  // namespace race_hud
