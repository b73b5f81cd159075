// The link opener as a process of the system's (the browser build has its own:
// web/opener_web.cpp).
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/standins/platform_intents.h"
#include "platform/system/application.h"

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

}  // namespace pf
