// A writer in a child process, killed with SIGKILL at a moment of the test's choosing: the
// store's kill tests run one and then check that everything it reported as returned is there.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace brindle_test {

// Reports one number through the pipe; the child ends (status 4) when the test has gone.
inline void report(int report_fd, int number) {
  if (::write(report_fd, &number, sizeof number) != static_cast<ssize_t>(sizeof number)) ::_exit(4);
}

// Forks; the child runs `writer(report_fd)`, which reports each step once it returned and then
// writes on or waits, and is killed after `delay_us`. Returns the numbers it reported, in
// order; `why_not` says what went wrong instead (the writer threw, ended on its own, no fork).
inline std::vector<int> run_and_kill(const std::function<void(int report_fd)>& writer, int delay_us,
                                     std::string& why_not) {
  why_not.clear();
  int fds[2];
  if (::pipe(fds) != 0) {
    why_not = "no pipe";
    return {};
  }
  pid_t child = ::fork();
  if (child < 0) {
    why_not = "no fork";
    return {};
  }
  if (child == 0) {
    ::close(fds[0]);
    try {
      writer(fds[1]);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(3);
    }
  }
  ::close(fds[1]);
  ::usleep(static_cast<useconds_t>(delay_us));
  ::kill(child, SIGKILL);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
    why_not = "the writer ended on its own, status " + std::to_string(status);
  std::vector<int> reported;
  int number = 0;
  for (;;) {
    ssize_t n = ::read(fds[0], &number, sizeof number);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof number)) break;
    reported.push_back(number);
  }
  ::close(fds[0]);
  return reported;
}

}  // namespace brindle_test
