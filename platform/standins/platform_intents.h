// The platform's ways out of the game: the share sheet (the send action with a plain text,
// the player picks the receiving app) and links to the store app, the mail composer and the
// web. The simulated implementation records a `share SUBJECT: BODY` event for the share sheet
// and hands links to the application's opener, which records `url TEXT` and opens only
// allow-listed schemes. While the stand-ins are shown (platform/standins/standin_screen.h),
// the share sheet's text shows as a notice.
//
// The window installs the system's opener (`use_system_opener`): each allow-listed link starts
// the program with the link as its one argument, and a notice says "Opening …", or that nothing
// could open it when the program is missing or fails. Headless nothing is started.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/standins/packages.h"

namespace pf {

class PlatformIntents : public StandIn {
 public:
  // The simulated intents, as the desktop and the driver run them.
  static std::unique_ptr<PlatformIntents> make(Engine& engine);

  virtual void share_text(std::string_view subject, std::string_view body) = 0;
  // A "market:", "mailto:" or web link.
  virtual void open_link(std::string_view url) = 0;
};

// From now on the engine's allow-listed links are opened by `program` (found on PATH, e.g.
// "xdg-open"), with notices on the stand-ins' screen.
void use_system_opener(Engine& engine, std::string program);

// One run of a link opener: `program URL` started without a shell (posix_spawnp, the URL one
// argument whatever it holds), only for allow-listed schemes (url_scheme_allowed).
struct OpenerRun {
  int pid = -1;       // the child, when it started
  std::string error;  // why it did not start; empty when it did
};
OpenerRun start_opener(const std::string& program, const std::string& url);
// Reaps the child without waiting: nothing while it runs, then "" when it exited with status
// 0, else why it failed ("exited with status 3", "ended by signal 9").
std::optional<std::string> opener_result(int pid);

}  // namespace pf
