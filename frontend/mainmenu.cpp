#include "frontend/mainmenu.h"

// Only the class-wide selection for now; the menu's fields and operations join this class
// when the main menu screen is built.
PF_REGISTER(mainmenu) { c.static_field("choice", &mainmenu::choice); }
