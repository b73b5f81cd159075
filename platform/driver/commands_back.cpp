// The platform's back action, as Escape in the window or a controller's B gives it.
#include "platform/core/engine.h"
#include "platform/driver/commands.h"

namespace pf::driver {

void add_back_commands(DriverCommands& table) {
  table.add("back", {.forms = {{"back", "the platform's back action (Escape, a controller's B) in the next frame"}},
                     .run = [](Driver& d, const std::vector<std::string>&) -> std::optional<std::string> {
                       // Down and up in one feed: pressed in the next frame, released in the one after.
                       d.engine().input().feed_key("Escape", true);
                       d.engine().input().feed_key("Escape", false);
                       return std::nullopt;
                     }});
}

}  // namespace pf::driver
