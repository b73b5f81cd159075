#include "frontend/mainmenu.h"

PF_REGISTER(mainmenu) { c.static_field("choice", &mainmenu::choice); }
