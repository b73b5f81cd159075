#include "platform/standins/platform_intents.h"

#include <string>

#include "platform/core/engine.h"

namespace pf {

namespace {

class SimulatedIntents final : public PlatformIntents {
 public:
  explicit SimulatedIntents(Engine& engine) : engine_(engine) {}

  // No share sheet on the desktop or in the driver: what would be handed over is recorded.
  void share_text(std::string_view subject, std::string_view body) override {
    engine_.events().record("share " + std::string(subject) + ": " + std::string(body));
  }

  void open_link(std::string_view url) override { engine_.app().open_url(url); }

 private:
  Engine& engine_;
};

}  // namespace

std::unique_ptr<PlatformIntents> PlatformIntents::make(Engine& engine) {
  return std::make_unique<SimulatedIntents>(engine);
}

}  // namespace pf
