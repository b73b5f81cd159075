// The one "NOT ENOUGH COINS" dialog: why, the balance, the coin video (its countdown under it
// while the day's wait runs) and OK. The garage shows it for a rider and for a skin.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace scenes {

struct NotEnoughCoins {
  pf::GameObject* canvas;  // navigable, not drawn until shown; its back action is OK's
  pf::Button* video;
  pf::Text* timer;  // inactive
  pf::Text* balance;
};

// A dialog canvas `name` at `sort_order`; the video button calls `video_op` and OK `ok_op` of
// `owner`. `coins_per_video` is what the video's label offers.
NotEnoughCoins build_not_enough_coins(pf::SceneBuilder& b, const std::string& name, int sort_order,
                                      int coins_per_video, pf::Behaviour& owner, const std::string& video_op,
                                      const std::string& ok_op);

}  // namespace scenes
