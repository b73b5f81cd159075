// SDL events to the seam's input: keys and controller buttons through one binding table,
// mouse and fingers converted to the reference screen. Touches and clicks go to the seam as
// they are; pressing buttons on screen is the seam's job, not ours.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "desktop/letterbox.h"

union SDL_Event;
struct _SDL_GameController;

namespace pf {
class Input;
}

namespace desk {

class InputBridge {
 public:
  ~InputBridge();
  // Feeds one event; `window_w/h` are the window's size in SDL's event units.
  void handle(const SDL_Event& e, pf::Input& input, int window_w, int window_h);
  // Releases whatever is held (focus lost).
  void release_all(pf::Input& input);

 private:
  int finger_slot(int64_t touch, int64_t finger, bool allocate);
  void controller_axes(pf::Input& input);

  std::map<std::pair<int64_t, int64_t>, int> fingers_;
  std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
  float stick_x_ = 0, stick_y_ = 0, trigger_l_ = 0, trigger_r_ = 0;
};

}  // namespace desk
