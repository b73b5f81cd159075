// The player's best winning time of each level, kept in the game's own saved keys
// (`keys::BestTimeBike`, `keys::BestTimeHorse`: one per mode and level card), and the level
// card's best time and completed mark.
//
// A saved value may come from outside the game: only a time a win could have taken counts, more
// than 0 and at most the level's time limit. Anything else reads as no best time, and the next
// win replaces it.
#pragma once

#include <optional>
#include <string>

#include "frame/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace best_times {

// The key of a level table index: its mode's key of its card's number; null outside the table.
const keys::IntKey* key(int level);

// The saved best time of a level in hundredths of a second; none when never won or when the
// saved value could not be a winning time.
std::optional<int> read(const pf::SettingsStore& store, int level);

// Saves a winning time when it beats the saved best (or there is none); true when it did. A
// time no win could take, or a level outside the table, saves nothing.
bool keep(pf::SettingsStore& store, int level, int hundredths);

// "m:ss.cc", as the success box and the level cards show a race time.
std::string clock_text(int hundredths);

}  // namespace best_times

// On a level card: shows the level's best time on its tag and the completed mark, or neither
// for a level never won.
class LevelBest : public pf::Behaviour {
  PF_BEHAVIOUR(LevelBest)

 public:
  int level = -1;          // the card's level table index
  pf::ObjRef Tag;          // the best time's tag, holding Time
  pf::Ref<pf::Text> Time;
  pf::ObjRef Mark;         // the completed mark

  void start() override;
};
