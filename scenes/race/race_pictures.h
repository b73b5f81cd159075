// The pictures the race display, the riders' controls and the tutorial pages add to the front
// end's icons: white on clear (tinted by the image colour) unless noted. Drawn with the same
// painter as the front end's, so both read as one set; a tutorial page shows the picture of
// the button it teaches.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace race_pictures {

inline const std::string kPause = "race_pause";
inline const std::string kInfo = "race_info";
inline const std::string kGear = "race_gear";
inline const std::string kFlag = "race_flag";  // a chequered flag on a pole, in its own black and white
inline const std::string kHand = "race_hand";  // a fist
inline const std::string kThrottle = "race_throttle";  // an arrow pointing up
inline const std::string kBrake = "race_brake";
inline const std::string kJump = "race_jump";  // a rider's arc over a hurdle
inline const std::string kSprint = "race_sprint";  // a lightning bolt
inline const std::string kStamina = "race_stamina";  // a flask
inline const std::string kSwipe = "race_swipe";  // a double-headed arrow
inline const std::string kBurst = "race_burst";  // rays around a centre, behind a count

// Makes the front end's icons and every picture above in the engine's library, once.
void make(pf::Engine& engine);

}  // namespace race_pictures
