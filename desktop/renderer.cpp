#include "desktop/renderer.h"

#include "desktop/canvas_draw.h"
#include "desktop/font_file.h"
#include "platform/core/engine.h"

namespace desk {

std::string Renderer::init(const std::string& font_path) {
  if (auto e = font_.load(font_path); !e.empty()) return e;
  font_.upload();
  // The canvases' faces are optional: without their packages the UI font stands in.
  if (std::string body = find_body_font(); !body.empty() && body_font_.load(body).empty()) {
    body_font_.upload();
    body_loaded_ = true;
  }
  if (std::string display = find_display_font(); !display.empty() && display_font_.load(display).empty()) {
    display_font_.upload();
    display_loaded_ = true;
  }
  if (auto e = scene_.init(counter_); !e.empty()) return e;
  if (auto e = batch_.init(counter_); !e.empty()) return e;
  gl::FrontFace(GL_CW);  // our primitives' front faces, with x right, y up, z forward
  gl::CullFace(GL_BACK);
  return {};
}

void Renderer::note_frame_time(float seconds) {
  float ms = seconds * 1000;
  stats_.frame_ms = stats_.frame_ms <= 0 ? ms : stats_.frame_ms * 0.9f + ms * 0.1f;
}

// Only drawn: the game's frames and timings are the same with it as without, headless too.
void Renderer::draw_screen_fade(pf::Engine& engine) {
  if (!fades_) return;
  float cover = motion::screen_fade(static_cast<float>(engine.real_time() - shown_since_));
  // The night blue of the menus' backdrop, so a change reads as one screen giving way to the next.
  if (cover > 0) batch_.rect({0, 0, kReferenceWidth, kReferenceHeight}, {0.07f, 0.08f, 0.16f, cover}, textures_.white());
}

void Renderer::draw(pf::Engine& engine, int drawable_w, int drawable_h, float dt) {
  textures_.use_library(engine.textures());
  counter_.reset();
  if (&engine != shown_engine_ || engine.active_scene() != shown_scene_) {
    shown_engine_ = &engine;
    shown_scene_ = engine.active_scene();
    shown_since_ = engine.real_time();
    motion_.clear();  // what it remembered belongs to the screen gone
  }
  picture_ = fit_letterbox(drawable_w, drawable_h);

  // Bars: the whole drawable black, then the picture over it.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, drawable_w, drawable_h);
  gl::ClearColor(0, 0, 0, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (picture_.w <= 0 || picture_.h <= 0) return;

  scene_.draw(engine, picture_, drawable_h, dt, textures_);

  gl::Viewport(picture_.x, picture_.gl_y(drawable_h), picture_.w, picture_.h);
  batch_.begin(textures_.white());
  Fonts fonts{body_loaded_ ? body_font_ : font_, display_loaded_ ? display_font_ : font_};
  draw_canvases(engine, batch_, fonts, textures_, picture_, drawable_h, canvas_cache_, motion_);
  draw_screen_fade(engine);
  if (overlay_) {
    stats_.draw_calls = last_draw_calls_;
    stats_.particles = scene_.live_particles();
    draw_overlay(engine, stats_, batch_, font_, textures_, picture_.scale());
  }
  batch_.flush();
  gl::Disable(GL_BLEND);

  last_draw_calls_ = counter_.draw_calls;
  last_instances_ = counter_.instances;
  last_triangles_ = counter_.triangles;
  // Pictures the scenes dropped free their textures now and then, not every frame.
  if (++frames_ % 120 == 0) textures_.collect();
}

}  // namespace desk
