// The application around the game: network, the pause notification, the event record and a
// new launch.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

Result net(Driver& d, const Args& a) {
  Application& app = d.engine().app();
  if (a.empty()) {
    d.out() << "net = " << app.reachability() << "\n";
    return std::nullopt;
  }
  // Whole words are compared, so 01 and +1 are refused and the single character left converts
  // directly: "2" gives 2.
  if (a[0] != "0" && a[0] != "1" && a[0] != "2") return "net is 0, 1 or 2, not " + a[0];
  app.set_reachability(a[0][0] - '0');
  return std::nullopt;
}

Result app(Driver& d, const Args& a) {
  // The form "app pause|resume" takes exactly one word, so dispatch has already made sure that
  // a[0] exists.
  if (a[0] == "pause") d.engine().set_paused(true);
  else if (a[0] == "resume") d.engine().set_paused(false);
  else return "app is pause or resume, not " + a[0];
  return std::nullopt;
}

Result events(Driver& d, const Args& a) {
  // The forms let through no word or one, and clear is the one word accepted.
  if (a.size() == 1 && a[0] != "clear") return std::string("usage: events");
  // Taken before the branch, so both forms empty the record and differ only in whether the lines
  // are printed.
  auto lines = d.engine().events().take();
  if (a.empty())
    for (auto& line : lines) d.out() << line << "\n";
  return std::nullopt;
}

Result relaunch(Driver& d, const Args&) {
  if (!d.can_relaunch()) return std::string("relaunch is not available here");
  d.relaunch();
  return std::nullopt;
}

}  // namespace

void add_app_commands(DriverCommands& table) {
  // The grammar text also sets the argument count: alternatives joined by | without spaces are one
  // word, so these two forms take none and one.
  table.add("net", {.forms = {{"net", "print `net = N`"},
                              {"net 0|1|2", "network reachability (0 none, 1 carrier data, 2 local network)"}},
                    .run = net});
  table.add("app", {.forms = {{"app pause|resume", "the application's pause notification"}}, .run = app});
  table.add("events", {.forms = {{"events", "print and clear the recorded platform events"},
                                 {"events clear", "clear them without printing"}},
                       .run = events});
  table.add("relaunch", {.forms = {{"relaunch", "quit and start the game again on the same data folder"}}, .run = relaunch});
}

}  // namespace pf::driver
