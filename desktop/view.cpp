#include "desktop/view.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <vector>

#include "desktop/focus_pause.h"
#include "desktop/gl_api.h"
#include "desktop/gl_flavour.h"
#include "desktop/input_map.h"
#include "desktop/renderer.h"
#include "platform/core/engine.h"

namespace desk {

namespace {

// Turns SDL's window events into the values paused_after takes; those with no bearing on pausing
// become `other`.
WindowChange window_change(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: return WindowChange::focus_lost;
    case SDL_WINDOWEVENT_MINIMIZED: return WindowChange::minimised;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowChange::focus_gained;
    case SDL_WINDOWEVENT_RESTORED: return WindowChange::restored;
    default: return WindowChange::other;
  }
}

}  // namespace

bool display_available() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty counts as missing.
    if (v && *v) return true;
  }
  return false;
}

// Window, context and renderer stay null until open creates them, so the destructor can run at any
// stage of a failed open.
struct View::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<InputBridge> input = std::make_unique<InputBridge>();
  // Pixel size of the last drawn frame, 0 until the first draw; save_png reads it.
  int drawable_w = 0, drawable_h = 0;

  // GL objects go while their context is still current, controllers before their subsystem.
  ~Impl() {
    // The explicit resets are needed because members are destroyed only after this body ends, when
    // the context and the subsystems would already be gone.
    renderer.reset();
    input.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

View::View(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
View::~View() = default;

std::unique_ptr<View> View::open(const ViewOptions& opts, const std::string& font_path, std::string& error,
                                 bool& no_display) {
  no_display = false;
  if (!display_available()) {
    no_display = true;
    error = "no display available";
    return nullptr;
  }
  // Mouse and finger events stay apart: the seam itself lets the mouse act as the first touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    no_display = true;
    error = std::string("no display available (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Controllers are a nicety: the game plays without them.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  auto impl = std::make_unique<Impl>();
  const GlFlavour& flavour = gl_flavour();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, flavour.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, flavour.minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, flavour.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow("Brindlecourse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                  opts.height, flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("cannot create an ") + flavour.name + " context: " + SDL_GetError();
    return nullptr;
  }
  if (auto e = gl::load(SDL_GL_GetProcAddress); !e.empty()) {
    error = e;
    return nullptr;
  }
  // Adaptive sync where the driver has it, else plain vsync; benchmarks ask for none.
  if (!opts.vsync)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(-1) != 0)
    SDL_GL_SetSwapInterval(1);
  impl->renderer = std::make_unique<Renderer>();
  if (auto e = impl->renderer->init(font_path); !e.empty()) {
    error = e;
    return nullptr;
  }
  return std::unique_ptr<View>(new View(std::move(impl)));
}

// Empties the whole queue even after a quit or close event, so the events behind it are still
// handled before false is returned.
bool View::pump(pf::Engine& engine) {
  bool open = true;
  int w = 0, h = 0;
  // This is the size in window units, not drawable pixels. It goes with each event to the input
  // bridge and is read again on a size change, so later events in the same pass use the new size.
  SDL_GetWindowSize(impl_->window, &w, &h);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: open = false; break;
          // The key-up for a key held now may go to another window, so everything is released here
          // to keep it from sticking.
          case SDL_WINDOWEVENT_FOCUS_LOST: impl_->input->release_all(engine.input()); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: SDL_GetWindowSize(impl_->window, &w, &h); break;
          default: break;
        }
        // set_paused is called only when the answer differs from the engine's present state.
        if (bool paused = paused_after(window_change(e.window.event), engine.paused()); paused != engine.paused())
          engine.set_paused(paused);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F1) {
          // Repeats are ignored, or holding F1 would flick the overlay on and off.
          if (!e.key.repeat) impl_->renderer->toggle_overlay();
          break;
        }
        impl_->input->handle(e, engine.input(), w, h);
        break;
      default:
        impl_->input->handle(e, engine.input(), w, h);
        break;
    }
  }
  return open;
}

void View::draw(pf::Engine& engine, float dt) {
  // Read anew each frame so that a resize takes effect at the next draw.
  SDL_GL_GetDrawableSize(impl_->window, &impl_->drawable_w, &impl_->drawable_h);
  impl_->renderer->draw(engine, impl_->drawable_w, impl_->drawable_h, dt);
}

bool View::save_png(const std::string& path, std::string& error) {
  const int w = impl_->drawable_w, h = impl_->drawable_h;
  if (w <= 0 || h <= 0) {
    error = "nothing drawn yet";
    return false;
  }
  std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // The frame is still in the back buffer; after a swap its contents are undefined.
  gl::ReadBuffer(GL_BACK);
  // Rows arrive without padding, which the `row` stride below counts on.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL reads bottom row first; a PNG starts at the top.
  std::vector<unsigned char> top_down(px.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // With h = 720, output row 0 comes from row 719 and output row 719 from row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(px.data() + static_cast<size_t>(h - 1 - y) * row, row, top_down.data() + static_cast<size_t>(y) * row);
  // Alpha is every fourth byte, starting at 3; what drawing left there would otherwise make parts
  // of the picture see-through.
  for (size_t i = 3; i < top_down.size(); i += 4) top_down[i] = 255;  // the window is opaque
  if (!stbi_write_png(path.c_str(), w, h, 4, top_down.data(), static_cast<int>(row))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

void View::present() { SDL_GL_SwapWindow(impl_->window); }
void View::finish() { gl::Finish(); }
void View::set_screen_fades(bool on) { impl_->renderer->set_screen_fades(on); }

void View::set_overlay(bool on) {
  if (impl_->renderer->overlay_shown() != on) impl_->renderer->toggle_overlay();
}
int View::draw_calls() const { return impl_->renderer->draw_calls(); }
int View::instances() const { return impl_->renderer->instances(); }
long View::triangles() const { return impl_->renderer->triangles(); }
bool View::vsync() const { return SDL_GL_GetSwapInterval() != 0; }
void View::note_frame_time(float seconds) { impl_->renderer->note_frame_time(seconds); }

}  // namespace desk
