// Scene content of the reward panels the main menu holds: the seven-day calendar and the timed
// reward (with the timed-reward package's listener). The menu's scene calls these builders.
#pragma once

#include "platform/core/engine.h"
#include "rewards/daily_reward.h"
#include "rewards/time_reward.h"

namespace scenes {

// "star": a five-pointed star, white on clear, for tinted images.
void add_star_texture(pf::Engine& engine);

// The calendar under `parent` (a canvas): an open button, the panel with seven day buttons,
// the countdown ring and the claim pop-up. Returns the calendar behaviour.
DailyRewardManage& build_daily_calendar(pf::SceneBuilder& b, pf::GameObject& parent);

// The timed reward on an object of its own that stays across scene loads: its own canvas with
// the panel, the claim button and the claim pop-up, and the package's listener beside it.
TimeReward& build_timed_reward(pf::SceneBuilder& b);

}  // namespace scenes
