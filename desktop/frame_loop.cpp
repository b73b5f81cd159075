#include "desktop/frame_loop.h"

namespace desk {

void run_frame_loop(std::function<bool()> frame, GameCommand /*command*/) {
  while (frame()) {
  }
}

}  // namespace desk
