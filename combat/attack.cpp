#include "combat/attack.h"

PF_REGISTER(Manager) { c.field("GameManager", &Manager::GameManager); }
