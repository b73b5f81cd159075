// One level of the race played headless as a player meets it, on a data folder of its own:
// the level's mode, the tutorial already done, rider 0, the saved index of that mode set to the
// level. It starts at "Loading", waits for the race's info box, presses the box's OK once it
// shows and then rides, or lets the race run by itself, until the success box or the game-over
// panel comes up. Frames are 1/60 s, as in `brindle sim`, so a run gives the same figures every
// time.
//
// The level table tool (tools/level_table.cpp) and the forty-level test
// (tests/race/every_level_test.cpp) both play through this.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "race/level_table.h"

class QuestManager;

namespace levelrun {

inline constexpr int kLevels = levels::kLevelCount;
inline constexpr float kFrame = 1.0f / 60;
// The coins a pickup (a coin or a close call) pays into the balance.
inline constexpr int kPickupPay = 20;

enum class Outcome { unfinished, won, lost };

// What a race came to.
struct Finish {
  Outcome outcome = Outcome::unfinished;
  std::string first;        // who crossed the line first: "Player", "Enemy", or empty (time-out)
  float time_left = 0;      // on the race clock when the race ended
  float finish_time = 0;    // the time limit less what was left
  int coins = 0;            // picked up in the race
  int close_calls = 0;
};

// The mode a level index belongs to: 0 Bike Mode, 1 Horse Mode.
int mode_of(int index);

class LevelRun {
 public:
  explicit LevelRun(int index);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  pf::Engine& engine() { return *engine_; }
  int index() const { return index_; }
  // The race's level manager while the race scene is up, else null.
  QuestManager* manager() const;

  // One line of the driver's command language, as `brindle sim` runs it; false on an error.
  bool command(std::string_view line);

  // Starts at "Loading" and runs until the race's info box shows (at most a minute).
  bool reach_info_box();
  // Waits for the box's OK (it comes after 2 s) and presses it.
  bool confirm_info_box();
  // How long the OK took to show after the box did.
  float ok_wait() const { return ok_wait_; }
  // Runs until the success box or the game-over panel shows, at most `seconds`.
  Finish ride_out(float seconds);
  // Presses the success box's next control (and runs the frame that carries it out); false
  // when the box or its control is not shown.
  bool press_next();

 private:
  int index_;
  float ok_wait_ = 0;
  struct Folder;
  std::unique_ptr<Folder> folder_;
  std::unique_ptr<pf::Engine> engine_;
};

// One row of the level table: the level as the level data has it, and the autopilot's run.
struct Row {
  int index = 0;
  std::string mode, environment, kind;
  int time_limit = 0;
  Finish run;
};

// A row with the level's own columns filled in and no run.
Row describe(int index);

// The autopilot's run of a level: "Loading", the info box confirmed, `autopilot on`, the race
// ridden to its end (at most the time limit and ten seconds).
Row autopilot_row(int index);

// The Markdown page of docs/levels.md: a heading, a few lines on how it is made, the table.
std::string table_page(const std::vector<Row>& rows);

}  // namespace levelrun
