// The seven-day coin calendar of the main menu. Each claim pays that day's coins into the
// balance and starts a 24-hour wait (on the local wall clock, saved as six date parts) before
// the next day; the seventh claim erases keys::Days so the calendar starts again at day 1.
//
// Within one visit the wait runs out by frame time (the radial fill empties); each start of
// the calendar measures it again from the saved wall-clock target. Times are the rewards'
// clock (rewards::reward_now: a clock set back does not rewind the wait), and a saved target
// more than a day ahead counts as a day from now.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"

class DailyRewardManage : public pf::Behaviour {
  PF_BEHAVIOUR(DailyRewardManage)

 public:
  // Markers of days 1 to 6, switched on as each is claimed (day 7 has none).
  pf::ObjRef one, Two, Three, Four, Five, Six;
  pf::Ref<pf::AudioSource> SS;   // played once on every claim
  pf::Ref<pf::Image> myImage;    // radial fill: the share of the 24-hour wait still ahead
  pf::ObjRef panell;             // the calendar panel
  int64_t dateFixed = 0;         // next-claim time, local seconds
  int64_t currentTime = 0;       // when the remaining time was last measured
  int64_t remainingTime = 0;     // dateFixed - now, seconds
  float timeRemaining = 0;       // the remaining time at start or claim, seconds
  pf::Ref<pf::Text> timer;       // the countdown
  pf::ObjRef DayCoin;            // its children are the seven day buttons, day 1 first
  pf::Color c{0.55f, 0.55f, 0.55f, 1};  // tint of claimed days
  pf::Ref<pf::Text> claimText, score;  // the claim pop-up's message and new balance
  int Days = 0;                  // copy of the saved day count
  std::vector<pf::ObjRef> b;     // the same seven buttons, day 1 first
  pf::ObjRef claimcoinimage;     // the claim pop-up
  pf::ObjRef dailybtn;           // opens the calendar panel
  pf::Ref<pf::Flourishes> flourish;  // bursts on every claim (drawn only); may be unset

  void start() override;
  void update() override;
  void AvailDailyReward();
  void dailyrewardbtn();
  // The claim pop-up's own close button.
  void CloseClaim();

  // Coins of the day claimed when the saved count reads `days` (0 to 6), else 0.
  static int reward_for(int days);

 private:
  void measure();
  // Brings a target more than a day ahead of `now` to a day from now, and saves it.
  void bound_target(int64_t now);
  void save_target();
  void set_all_buttons(bool interactable);
  pf::Button* day_button(int index) const;
  void highlight(int index, bool on) const;
  void claimed_look(int index) const;
  // The saved count; a value no claim could have written (below 0 or above 6) reads as 0,
  // the start of a cycle, so a damaged key neither locks the calendar nor overpays.
  int saved_days() const;
};

// A spinning decoration of the reward panels.
class RewardScript : public pf::Behaviour {
  PF_BEHAVIOUR(RewardScript)

 public:
  pf::ObjRef img;
  float speed = 90;  // degrees per second about its own z axis

  void update() override;
};
