// Everything the window draws in a frame: black bars, the scene through its cameras, the
// canvases on top, the fade over a screen change, the developer overlay. Needs a current GL context with desk::gl loaded.
#pragma once

#include <string>

#include "desktop/batch2d.h"
#include "desktop/canvas_draw.h"
#include "desktop/font.h"
#include "desktop/gpu.h"
#include "desktop/letterbox.h"
#include "desktop/overlay.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_motion.h"

namespace pf {
class Engine;
}

namespace desk {

class Renderer {
 public:
  // `font_path`: the UI font's file. An error text on failure.
  std::string init(const std::string& font_path);
  // Draws one frame into a drawable of the given size; `dt` advances the particles.
  void draw(pf::Engine& engine, int drawable_w, int drawable_h, float dt);

  // Draw calls of the last frame drawn (every glDraw* call counts one).
  int draw_calls() const { return last_draw_calls_; }
  int instances() const { return last_instances_; }
  long triangles() const { return last_triangles_; }
  const Letterbox& picture() const { return picture_; }

  // Each new screen fades in from a colour over its first quarter second (off: it cuts).
  void set_screen_fades(bool on) { fades_ = on; }

  bool overlay_shown() const { return overlay_; }
  void toggle_overlay() { overlay_ = !overlay_; }
  // Frame time for the overlay, smoothed.
  void note_frame_time(float seconds);

 private:
  TextureCache textures_;
  DrawCounter counter_;  // this frame's draws
  SceneRenderer scene_;
  Batch2D batch_;
  CanvasCache canvas_cache_;
  UiMotion motion_;
  // The screen shown, to see it change: each new one fades in from a colour.
  const void* shown_engine_ = nullptr;
  const void* shown_scene_ = nullptr;
  double shown_since_ = 0;
  void draw_screen_fade(pf::Engine& engine);
  Font font_;  // the UI font: the overlay, and any face below that is missing
  Font body_font_, display_font_;
  bool body_loaded_ = false, display_loaded_ = false;
  Letterbox picture_;
  OverlayStats stats_;
  bool overlay_ = false;
  bool fades_ = false;
  int last_draw_calls_ = 0, last_instances_ = 0;
  long last_triangles_ = 0;
  unsigned frames_ = 0;
};

}  // namespace desk
