// `result`: how the race in the loaded scenes stands, on one line, for a script that rides a
// race to its end: `result won, time 63.3 s, coins 12`. The time is what the race clock has
// used of the level's limit; the coins are the player's balance.
#include <ostream>

#include "frame/saved_keys.h"
#include "platform/driver/driver.h"
#include "race/finish.h"
#include "race/quest_manager.h"

namespace {

bool shown(const pf::ObjRef& o) { return o && o->active_in_hierarchy(); }

std::optional<std::string> run_result(pf::Driver& d, const std::vector<std::string>&) {
  pf::Engine& e = d.engine();
  auto* qm = e.find_of_type<QuestManager>();
  if (!qm) return std::string("no race in the loaded scenes");
  const char* outcome = shown(qm->display.successBox) ? "won"
                        : shown(qm->display.gameOver) ? "lost"
                        : qm->rules.KeepTimming       ? "racing"
                                                      : "not started";
  d.out() << "result " << outcome << ", time " << pf::format_number(clock_used(*qm)) << " s, coins "
          << keys::TotalScore.get(e.prefs()) << "\n";
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("result", pf::DriverCommand{{{"result", "print how the race stands: `result won|lost|racing|not started, time T s, coins N`"}},
                                              run_result});
