// Which window changes are the application's pause notification: the window losing focus or
// being minimised is the game leaving the screen, as a phone reports it; regaining focus or
// being restored is its return. Kept apart from SDL so the rule can be tested on its own.
#pragma once

namespace desk {

enum class WindowChange { focus_lost, minimised, focus_gained, restored, other };

// The pause state after `change`, given the state before it.
inline bool paused_after(WindowChange change, bool paused) {
  switch (change) {
    case WindowChange::focus_lost:
    case WindowChange::minimised: return true;
    case WindowChange::focus_gained:
    case WindowChange::restored: return false;
    case WindowChange::other: return paused;
  }
  return paused;
}

}  // namespace desk
