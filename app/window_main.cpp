// `brindle-window`: the same command line as `brindle`, with the window linked in. `brindle
// play` becomes this program (see main.cpp); started directly it behaves the same.
#include "app/command_line.h"
#include "desktop/play.h"

int main(int argc, char** argv) { return app::run_command_line(argc, argv, {desk::run_play, desk::play_help}); }
