// The browser's frame loop: the page's animation frames call the window's frames, so the
// browser draws between them; run_frame_loop returns at once and the loop owns the frame.
#include <emscripten.h>

#include "desktop/frame_loop.h"

namespace {

struct Loop {
  std::function<bool()> frame;
  desk::GameCommand command;
  std::string answer;  // the latest command's, read by the page before the next
};
Loop* running = nullptr;

void animation_frame(void*) {
  if (running->frame()) return;
  emscripten_cancel_main_loop();
  delete running;
  running = nullptr;
}

}  // namespace

namespace desk {

void run_frame_loop(std::function<bool()> frame, GameCommand command) {
  running = new Loop{std::move(frame), std::move(command), {}};
  emscripten_set_main_loop_arg(animation_frame, nullptr, 0, /*simulate_infinite_loop=*/0);
}

}  // namespace desk

// The page's way in (Module.ccall('brindle_command', ...)): what the command printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brindle_command(const char* line) {
  if (!running) return "error: the game has ended\n";
  running->answer = running->command(line);
  return running->answer.c_str();
}
