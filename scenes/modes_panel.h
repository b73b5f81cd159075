// The main menu's mode panel: Bike Mode and Horse Mode (the career, which goes on to the
// garage), and the free ride behind its lock, run by `Modes` on the panel itself.
#pragma once

#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

struct ModePanel {
  pf::GameObject* panel;  // the menu's PlayerchoicePanel (a canvas of its own)
  pf::Text* coins;        // the panel's coin counter (the menu's sore1)
};

ModePanel build_mode_panel(pf::SceneBuilder& b, mainmenu& menu);
