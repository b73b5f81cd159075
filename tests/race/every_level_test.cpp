// Every one of the forty levels, in its own mode from a fresh data folder, can be won and lost.
// Won: "Loading", the info box's OK once it shows, `autopilot on`, and the success box comes
// up within the time limit showing the race's time, coins, close calls and place, and the time
// is kept as the level's best; its Next saves the next index and adds 100 coins to what the
// race's pickups paid. Lost: a rider who does nothing sees an opponent finish first (or the
// clock run out) and gets the game-over panel, and the saved index stays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"
#include "race/best_times.h"
#include "race/finish.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "tools/level_run.h"

namespace {

using levelrun::LevelRun;
using levelrun::Outcome;

class EveryLevel : public ::testing::TestWithParam<int> {
 protected:
  const levels::LevelRow& row() const { return *levels::row(GetParam()); }
  const keys::IntKey& level_key() const { return row().mode == levels::Mode::bike ? keys::Quest : keys::Quest1; }
};

std::string level_name(const ::testing::TestParamInfo<int>& info) {
  return "Level" + std::to_string(info.param);
}

TEST_P(EveryLevel, TheAutopilotWinsItWithinTheTimeLimit) {
  LevelRun run(GetParam());
  ASSERT_TRUE(run.reach_info_box());
  ASSERT_TRUE(run.confirm_info_box());
  EXPECT_NEAR(run.ok_wait(), 2, 1.5 * levelrun::kFrame) << "the info box's OK comes after 2 s";
  ASSERT_TRUE(run.command("autopilot on"));
  const levelrun::Finish f = run.ride_out(row().time_limit + 10);

  ASSERT_EQ(f.outcome, Outcome::won) << "first over the line: \"" << f.first << "\", " << f.time_left << " s left";
  EXPECT_EQ(f.first, "Player");
  EXPECT_GT(f.time_left, 0);
  EXPECT_LT(f.finish_time, row().time_limit);
  if (levels::needs_pickups(GetParam())) {
    EXPECT_GT(f.coins + f.close_calls, 2) << "a pickups level is won on more than two";
  }

  pf::SettingsStore& prefs = run.engine().prefs();
  // The success box shows the race as it ended, first over the line, and its time is now the
  // level's best.
  const int hundredths = static_cast<int>(std::lround(f.finish_time * 100));
  const auto* stats = run.manager()->display.successBox->get_in_children<SuccessStats>();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->Time->text, best_times::clock_text(hundredths));
  EXPECT_EQ(stats->Coins->text, std::to_string(f.coins));
  EXPECT_EQ(stats->CloseCalls->text, std::to_string(f.close_calls));
  EXPECT_EQ(stats->Place->text, "1st");
  EXPECT_EQ(best_times::read(prefs, GetParam()), hundredths);

  const int pickups_paid = levelrun::kPickupPay * (f.coins + f.close_calls);
  EXPECT_EQ(keys::TotalScore.get(prefs), pickups_paid);
  ASSERT_TRUE(run.press_next());
  EXPECT_EQ(level_key().get(prefs), GetParam() + 1);
  EXPECT_EQ(keys::TotalScore.get(prefs), pickups_paid + 100);
}

TEST_P(EveryLevel, ARiderWhoDoesNothingLosesIt) {
  LevelRun run(GetParam());
  ASSERT_TRUE(run.reach_info_box());
  ASSERT_TRUE(run.confirm_info_box());
  const levelrun::Finish f = run.ride_out(row().time_limit + 10);

  ASSERT_EQ(f.outcome, Outcome::lost);
  EXPECT_TRUE(f.first == "Enemy" || (f.first.empty() && f.time_left <= 0)) << "first: \"" << f.first << "\"";
  QuestManager* qm = run.manager();
  ASSERT_NE(qm, nullptr);
  EXPECT_TRUE(qm->display.gameOver->active_in_hierarchy());
  EXPECT_FALSE(qm->display.successBox->active_in_hierarchy());
  EXPECT_EQ(level_key().get(run.engine().prefs()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Forty, EveryLevel, ::testing::Range(0, levels::kLevelCount), level_name);

}  // namespace
