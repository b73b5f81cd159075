// Scene content of the reward panels the main menu holds: the seven-day calendar and the timed
// reward (with the timed-reward package's listener). The menu's scene calls these builders.
#pragma once

#include "platform/core/engine.h"
#include "rewards/daily_reward.h"
#include "rewards/time_reward.h"

namespace scenes {

// "star": a five-pointed star, white on clear, for tinted images.
void add_star_texture(pf::Engine& engine);

// The calendar under `parent` (a canvas): the panel with seven day buttons, the countdown ring
// and the claim pop-up. `open`, the screen's own button for it, becomes the calendar's open
// button: hidden while the panel is up, shown again when it closes or a day is claimed.
// Returns the calendar behaviour; its panel (`panell`) starts hidden.
DailyRewardManage& build_daily_calendar(pf::SceneBuilder& b, pf::GameObject& parent, pf::Button& open);

// The timed reward on an object of its own that stays across scene loads: its own canvas
// (above the menu's, below its panels and dialogs) with the claim button centred at `pos`,
// the claim pop-up, and the package's listener beside it.
TimeReward& build_timed_reward(pf::SceneBuilder& b, pf::Vec2 pos);

}  // namespace scenes
