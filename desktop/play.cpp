#include "desktop/play.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "desktop/audio_out.h"
#include "desktop/font_file.h"
#include "desktop/frame_loop.h"
#include "desktop/play_options.h"
#include "desktop/view.h"
#include "platform/driver/driver.h"
#include "platform/core/engine.h"
#include "platform/core/events.h"
#include "platform/core/registry.h"
#include "platform/standins/platform_intents.h"
#include "platform/standins/standin_screen.h"
#include "platform/store/settings_store.h"

namespace desk {

std::string play_help() {
  return "usage: brindle play [--data-dir DIR] [--seed N] [--script FILE] [options]\n"
         "\n"
         "Plays the game in a window (1280x720 unless told otherwise; the 16:9 picture keeps\n"
         "its shape with black bars when the window has another).\n"
         "\n"
         "  --data-dir DIR            the settings database lives here\n"
         "  --seed N                  seed of the game's random numbers\n"
         "  --script FILE             run the driver commands of FILE (as `brindle sim` does),\n"
         "                            drawing every frame, then exit\n"
         "  --fullscreen              fill the screen\n"
         "  --size WxH                window size in pixels, e.g. 960x720\n"
         "  --mute                    no sound\n"
         "  --overlay                 show the developer overlay (F1) from the start\n"
         "  --fade                    fade over screen changes in a scripted run too, as a\n"
         "                            played one always does\n"
         "  --screenshot OUT.png      write the last picture shown to OUT.png on exit\n"
         "  --screenshot-every N DIR  write every Nth frame to DIR/frame-000060.png and so on\n"
         "  --frames N                quit after N frames (not with --script: use `frames N`)\n"
         "\n"
         "Keys: arrows or WASD steer and accelerate, Space jumps, Shift sprints, Escape goes back,\n"
         "F1 shows the developer overlay. Mouse or touch press the buttons on screen; a game\n"
         "controller's left stick steers, its triggers accelerate and brake, A jumps, B goes back.\n";
}

namespace {

// Scripted frames advance the game by this much however long they take to draw. The interactive
// loop uses it for its first frame and as its shortest frame time without vsync.
constexpr float kScriptStep = 1.0f / 60;
constexpr float kLongestStep = 0.1f;  // a stall (dragging the window) is not a jump in time

// Returns 2 so that a caller can report and leave in one statement.
int fail(const std::string& message) {
  std::cerr << "brindle play: " << message << "\n";
  return 2;
}

// The window, the sound and the frame counting around one engine.
class Session {
 public:
  Session(pf::Engine& engine, View& view, AudioOut& audio, const PlayOptions& opts)
      : engine_(&engine), view_(view), audio_(audio), opts_(opts) {}
  // After a relaunch the window shows the new engine.
  void set_engine(pf::Engine& engine) { engine_ = &engine; }

  // One frame: input, the game, sound, the picture.
  void frame(float dt) {
    // Real time from one frame's start to the next, for the overlay.
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no earlier start to measure from, so it reports nothing.
    if (last_start_) view_.note_frame_time(static_cast<float>(static_cast<double>(now - last_start_) / counter_hz_));
    last_start_ = now;
    // Closing the window only sets a flag: the frame is still finished, and play_interactive()
    // stops before the next one.
    if (!view_.pump(*engine_)) closed_ = true;
    engine_->frame(dt);
    audio_.update(*engine_);
    view_.draw(*engine_, dt);
    ++frames_;
    // The counter has already gone up, so with N = 60 the first file is frame-000060.png, from the
    // 60th frame.
    if (opts_.screenshot_every > 0 && frames_ % opts_.screenshot_every == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "frame-%06ld.png", frames_);
      save((std::filesystem::path(opts_.screenshot_dir) / name).string());
    }
    view_.present();
  }

  // The final picture: the current moment drawn again, so it is the one the window shows.
  void final_screenshot() {
    if (opts_.screenshot.empty()) return;
    // A step of 0 redraws without moving time on, and the frame is not counted.
    view_.draw(*engine_, 0);
    save(opts_.screenshot);
    view_.present();
  }

  bool closed() const { return closed_; }
  long frames() const { return frames_; }
  bool write_failed() const { return write_failed_; }

 private:
  // A failed write does not stop the run. It is logged and remembered, and run_play() turns it
  // into a nonzero status at the end.
  void save(const std::string& path) {
    std::string error;
    if (!view_.save_png(path, error)) {
      engine_->log("screenshot: " + error);
      write_failed_ = true;
    }
  }

  // A pointer, unlike the references below, because a relaunch swaps the engine. The view, sound
  // and options must outlive the session.
  pf::Engine* engine_;
  View& view_;
  AudioOut& audio_;
  const PlayOptions& opts_;
  long frames_ = 0;
  Uint64 last_start_ = 0;
  const double counter_hz_ = static_cast<double>(SDL_GetPerformanceFrequency());
  bool closed_ = false;
  bool write_failed_ = false;
};

// What a run in the window holds. The frame loop owns it: in the browser that loop goes on
// after run_play has returned (desktop/frame_loop.h).
struct Run {
  explicit Run(PlayOptions o) : opts(std::move(o)) {}
  PlayOptions opts;
  std::unique_ptr<pf::Engine> engine;
  std::unique_ptr<View> view;
  AudioOut audio;
  std::unique_ptr<Session> session;
};

// The disk refused a saved setting: the game cannot keep its promise to remember it.
int store_refused(const pf::StoreError& e) {
  std::cerr << "brindle: cannot write the saved settings: " << e.what() << "\n";
  return 2;
}

// The end of a run: the final picture, the store written out. The exit status.
int finish(Run& run, int status) {
  try {
    run.session->final_screenshot();
    if (run.session->write_failed() && status == 0) status = 1;
    run.engine->shutdown();
  } catch (const pf::StoreError& e) {
    return store_refused(e);
  }
  return status;
}

// Frames until the window closes, the game quits or --frames runs out; then the end of the run.
int play_interactive(std::shared_ptr<Run> run) {
  struct Clock {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = kScriptStep;
  };
  auto status = std::make_shared<int>(0);
  // Driver commands between frames (desktop/frame_loop.h): a frame they ask for is a
  // script's frame.
  struct Commands {
    std::ostringstream out;
    std::unique_ptr<pf::Driver> driver;
  };
  auto commands = std::make_shared<Commands>();
  commands->driver = std::make_unique<pf::Driver>(*run->engine, commands->out,
                                                  [run] { run->session->frame(kScriptStep); });
  GameCommand command = [commands](const std::string& line) {
    commands->out.str({});
    commands->driver->run_line(line);
    return commands->out.str();
  };
  run_frame_loop([run, status, clock = std::make_shared<Clock>()] {
    Session& session = *run->session;
    try {
      session.frame(clock->dt);
    } catch (const pf::StoreError& e) {
      *status = store_refused(e);
      return false;
    }
    bool more = !session.closed() && !run->engine->app().quit_requested() &&
                !(run->opts.frames > 0 && session.frames() >= run->opts.frames);
    if (!more) {
      *status = finish(*run, 0);
      return false;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - clock->last) / clock->freq;
    // Without vsync, wait out the rest of a 60th of a second instead of spinning.
    if (!run->view->vsync() && elapsed < kScriptStep) {
      SDL_Delay(static_cast<Uint32>((kScriptStep - elapsed) * 1000));
      now = SDL_GetPerformanceCounter();
      elapsed = static_cast<double>(now - clock->last) / clock->freq;
    }
    clock->last = now;
    clock->dt = std::min(static_cast<float>(elapsed), kLongestStep);
    return true;
  }, std::move(command));
  return *status;
}

}  // namespace

int run_play(const pf::LaunchOptions& launch) {
  if (launch.help) {
    std::cout << play_help();
    return 0;
  }
  PlayOptions opts;
  if (auto e = parse_play_options(launch.rest, opts)) return fail(*e + " (see brindle play --help)");
  if (opts.frames > 0 && !launch.script.empty())
    return fail("--frames does not go with --script: put `frames N` in the script");

  std::ifstream script;
  if (!launch.script.empty()) {
    script.open(launch.script);
    if (!script) return fail("cannot read the script " + launch.script);
  }
  if (!opts.screenshot_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(opts.screenshot_dir, ec);
    if (ec) return fail("cannot make the folder " + opts.screenshot_dir + ": " + ec.message());
  }
  const std::string font = find_ui_font();
  if (font.empty()) return fail("the UI font DejaVuSans.ttf is missing: install the package " + std::string(kFontPackage));
  if (!display_available()) return fail("no display available (set DISPLAY, or use brindle sim)");

  std::string error;
  auto run = std::make_shared<Run>(opts);
  std::unique_ptr<pf::Engine>& engine = run->engine;
  engine = pf::launch_engine(launch, /*simulated_clock=*/false, error);
  if (!engine) {
    std::cerr << error << "\n";
    return 2;
  }

  bool no_display = false;
  ViewOptions vo{opts.width, opts.height, opts.fullscreen, /*vsync=*/launch.script.empty()};
  std::unique_ptr<View>& view = run->view;
  view = View::open(vo, font, error, no_display);
  if (!view) {
    engine->shutdown();
    if (no_display) return fail(error + " (set DISPLAY, or use brindle sim)");
    return fail(error);
  }
  view->set_overlay(opts.overlay);
  // A script's pictures show each screen as it is from its first frame, unless asked.
  view->set_screen_fades(launch.script.empty() || opts.fade);
  if (!opts.mute) run->audio.open(*engine);
  // The window shows what the stand-ins put up (test adverts, ad frames, notices). Links open
  // through the system's opener, never through a shell; scripted runs only record them.
  auto show_stand_ins = [&](pf::Engine& e) {
    e.package<pf::StandInScreen>().set_shown(true);
    if (launch.script.empty()) pf::use_system_opener(e, "xdg-open");
  };
  show_stand_ins(*engine);

  run->session = std::make_unique<Session>(*engine, *view, run->audio, run->opts);
  Session& session = *run->session;
  if (!script.is_open()) return play_interactive(std::move(run));
  int status = 0;
  try {
    pf::Driver driver(*engine, std::cout, [&] { session.frame(kScriptStep); });
    // As in `brindle sim`: the game quits and starts again on the same data folder.
    driver.set_relaunch([&] {
      engine = pf::relaunch_engine(std::move(engine), launch, /*simulated_clock=*/false, error,
                                    [&](pf::Engine& e) {
                                      driver.prepare(e);
                                      show_stand_ins(e);
                                    });
      if (!engine) {
        std::cerr << error << "\n";
        std::exit(2);
      }
      driver.set_engine(*engine);
      session.set_engine(*engine);
    });
    driver.run_stream(script);
    status = driver.had_error() ? 1 : 0;
  } catch (const pf::StoreError& e) {
    return store_refused(e);
  }
  return finish(*run, status);
}

}  // namespace desk
