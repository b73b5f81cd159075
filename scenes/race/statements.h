// What each of the forty levels asks of the player, as the info box tells it.
#pragma once

#include <vector>

#include "race/quests.h"

namespace race_statements {

// One record per level index, 0 to 39, with the targets the target list shows.
std::vector<Quests::AllQuests> all_quests();

}  // namespace race_statements
