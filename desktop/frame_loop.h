// Who calls the window's frames. On the desktop a plain loop calls `frame` until it returns
// false, and then this returns. In the browser (web/frame_loop_web.cpp) the page's animation
// frames call it, and this returns at once while the frames go on: whatever `frame` and
// `command` use must be owned by them, not by the caller's stack.
#pragma once

#include <functional>
#include <string>

namespace desk {

// Runs one driver command on the running game and returns what it printed. The page offers
// it to its browser tests, between frames; the desktop loop has nothing to take it from.
using GameCommand = std::function<std::string(const std::string& line)>;

void run_frame_loop(std::function<bool()> frame, GameCommand command);

}  // namespace desk
