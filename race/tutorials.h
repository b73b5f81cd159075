// The first race of each mode opens with a panel of tutorial pages, one page per step, each
// step highlighting some of the race controls. OK steps on, skip leaves; either way the level
// is then set up from the saved level index. The saved flag ("Tutorial", "Tutorial2") is
// written at the first step, so a player who leaves during the tutorial never sees it again.
#pragma once

#include <string>
#include <vector>

#include "frame/saved_keys.h"
#include "platform/core/engine.h"

// What the two tutorials share; they differ in keys, highlights and the skip order.
class TutorialBase : public pf::Behaviour {
 public:
  pf::ObjRef tutorialPanel;            // its direct children are the pages, in step order
  std::vector<pf::ObjRef> controll;    // the race controls the steps highlight
  std::vector<pf::ObjRef> map;         // hidden at every step
  int progress = 0;                    // steps shown so far

  void tutorialOk();
  void tutorialskip();
  void controllsetting(int point);
  void mapoff();
  void controllon();

 protected:
  virtual const keys::IntKey& started_key() const = 0;
  virtual const keys::IntKey& level_key() const = 0;
  // The controls step `point` switches on.
  virtual std::vector<int> highlights(int point) const = 0;
  virtual bool skip_hides_page_first() const = 0;
  void set_up_level();
  void page(int i, bool on);
  // The steps switch controls off that the level manager never switches back on (the horse's
  // left turn and sprint): the tutorial hands them back as it found them when it ends.
  void keep_controls();
  void give_back_controls();

 private:
  std::vector<bool> controls_before_;  // each `controll` entry's own flag before the first step
};

class Tutorials : public TutorialBase {
  PF_BEHAVIOUR(Tutorials)

 public:

 protected:
  const keys::IntKey& started_key() const override;
  const keys::IntKey& level_key() const override;
  std::vector<int> highlights(int point) const override;
  bool skip_hides_page_first() const override { return true; }
};

class TutorialHorse : public TutorialBase {
  PF_BEHAVIOUR(TutorialHorse)

 protected:
  const keys::IntKey& started_key() const override;
  const keys::IntKey& level_key() const override;
  std::vector<int> highlights(int point) const override;
  bool skip_hides_page_first() const override { return false; }
};
