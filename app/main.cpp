// `brindle`, the headless executable. It runs `brindle sim` itself and hands `brindle play` to
// `brindle-window`, built beside it, so that a headless start loads no window, sound or GL
// library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "app/command_line.h"

namespace {

#ifdef BRINDLE_WINDOW_PROGRAM
// Becomes the window program with the same arguments; returns only when it cannot. The
// program is looked for beside our own file, as the kernel names it: argv[0] may be a bare
// name found on PATH or anything the caller chose. No shell is involved.
int exec_window(char** argv) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "brindle play: cannot find the window program: %s\n", ec.message().c_str());
    return 2;
  }
  std::string path = (self.parent_path() / BRINDLE_WINDOW_PROGRAM).string();
  execv(path.c_str(), argv);
  std::fprintf(stderr, "brindle play: cannot start the window program %s: %s\n", path.c_str(), std::strerror(errno));
  return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef BRINDLE_WINDOW_PROGRAM
  if (argc > 1 && std::string_view(argv[1]) == "play") return exec_window(argv);
#endif
  return app::run_command_line(argc, argv, {});
}
