#include "platform/standins/platform_intents.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/standins/standin_screen.h"

namespace pf {

namespace {

// What the player is sent to, for the notice.
std::string destination(std::string_view url) {
  if (url.substr(0, 7) == "market:") return "the store";
  if (url.substr(0, 7) == "mailto:") return "your mail app";
  return "your browser";
}

class SimulatedIntents final : public PlatformIntents {
 public:
  explicit SimulatedIntents(Engine& engine) : engine_(engine) {}

  // No share sheet on the desktop or in the driver: what would be handed over is recorded,
  // and shown while the stand-ins are.
  void share_text(std::string_view subject, std::string_view body) override {
    engine_.events().record("share " + std::string(subject) + ": " + std::string(body));
    engine_.package<StandInScreen>().notice("Share sheet \u00b7 " + std::string(subject), std::string(body));
  }

  void open_link(std::string_view url) override { engine_.app().open_url(url); }

 private:
  Engine& engine_;
};

}  // namespace

void use_system_opener(Engine& engine, std::string program) {
  engine.app().set_url_opener([&engine, program = std::move(program)](const std::string& url) {
    auto& screen = engine.package<StandInScreen>();
    OpenerRun run = start_opener(program, url);
    if (!run.error.empty()) {
      screen.notice("Nothing could open the link", run.error + ": " + url);
      return;
    }
    screen.notice("Opening " + destination(url) + " \u2026", url);
    screen.watch([&screen, pid = run.pid, url] {
      std::optional<std::string> result = opener_result(pid);
      if (!result) return false;
      if (!result->empty()) screen.notice("Nothing could open the link", "the opener " + *result + ": " + url);
      return true;
    });
  });
}

std::unique_ptr<PlatformIntents> PlatformIntents::make(Engine& engine) {
  return std::make_unique<SimulatedIntents>(engine);
}

}  // namespace pf
