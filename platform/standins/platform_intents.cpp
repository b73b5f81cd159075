#include "platform/standins/platform_intents.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/engine.h"
#include "platform/standins/standin_screen.h"

extern char** environ;

namespace pf {

OpenerRun start_opener(const std::string& program, const std::string& url) {
  if (!url_scheme_allowed(url)) return {.error = "links of this kind are not opened"};
  std::string arg0 = program, arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc == ENOENT) return {.error = program + " is not installed"};
  if (rc != 0) return {.error = program + " could not start: " + std::strerror(rc)};
  return {.pid = static_cast<int>(pid), .error = {}};
}

std::optional<std::string> opener_result(int pid) {
  int status = 0;
  pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (r == 0) return std::nullopt;
  if (r < 0) return std::string("its end could not be read: ") + std::strerror(errno);
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return std::string();
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  return std::nullopt;
}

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
