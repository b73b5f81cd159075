// The page's program: `brindle play` drawing into the page's canvas (web/page/page.js gives it
// its command line), with the data folder a copy of what IndexedDB keeps.
#include <emscripten.h>

#include <cstdlib>

#include "app/command_line.h"
#include "desktop/play.h"
#include "platform/system/files.h"

namespace {

// The page copies the data folder back to IndexedDB (one copy at a time, another after it when
// more changed meanwhile), so a reload or a closed tab keeps what the game saved.
void copy_back() {
  EM_ASM({ Module.brindleCopyBack(); });
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "emscripten", 1);  // the canvas is the display
  pf::files::on_changed(copy_back);
  return app::run_command_line(argc, argv, {desk::run_play, desk::play_help});
}
