// The game's window: an SDL2 window with an OpenGL 3.3 core context, the renderer, and the
// event pump that feeds the seam's input. No SDL or GL type shows here, so the benchmark and
// the play command can use it without seeing either.
#pragma once

#include <memory>
#include <string>

namespace pf {
class Engine;
}

namespace desk {

struct ViewOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// False when there is no display to open a window on (no DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER in the environment).
bool display_available();

class View {
 public:
  // Null with `error` set on failure; `no_display` tells a missing display from other faults.
  static std::unique_ptr<View> open(const ViewOptions& opts, const std::string& font_path, std::string& error,
                                    bool& no_display);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Handles pending window events, feeding input to `engine`. False once the window was
  // closed (or the system asked to quit).
  bool pump(pf::Engine& engine);
  // Draws a frame into the back buffer; `dt` advances the particles.
  void draw(pf::Engine& engine, float dt);
  // Writes what draw() just drew (call it before present()) as a PNG.
  bool save_png(const std::string& path, std::string& error);
  void present();
  // Waits until the GPU has finished what was sent (for honest timings).
  void finish();
  void set_overlay(bool on);
  // Whether a screen change fades in from a colour (drawn only; see Renderer).
  void set_screen_fades(bool on);

  // Draw calls and mesh instances of the last frame.
  int draw_calls() const;
  int instances() const;
  long triangles() const;
  bool vsync() const;
  void note_frame_time(float seconds);

 private:
  struct Impl;
  explicit View(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace desk
