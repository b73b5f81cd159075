// Draws the engine's canvases in the reference frame: images (with fills), raw images,
// sliders, texts and buttons, each canvas by sort order, widgets in scene order. An image's
// shape (rounded corners, outline, soft shadow) is drawn here; a button shows pressed (sunk,
// darker and squashed, springing back when let go), not interactable (its disabled tint) and
// focused (a ring around it). A layer of flourishes draws them where it stands.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "desktop/batch2d.h"
#include "desktop/fill.h"
#include "desktop/font.h"
#include "desktop/gpu.h"
#include "desktop/letterbox.h"
#include "desktop/ui_motion.h"
#include "platform/core/math.h"

namespace pf {
class Engine;
}

namespace desk {

// The two faces texts are set in (Text::face); both may be the same font.
struct Fonts {
  const Font& body;
  const Font& display;
};

// Each canvas's picture, kept in a texture while what it draws stays the same. A canvas is
// batched every frame; the part at the start of its batch that is the same as the frame
// before (vertices and textures, with the same pictures in them and the same window size) is
// drawn as a texture, composed from that part once, and only the rest as shapes and glyphs:
// software GL pays for every layer of every pixel, and a display of shadows, panels, outlines
// and text is one layer as a texture. A race display whose route meters move every frame
// keeps everything drawn before them in its texture.
class CanvasCache {
 public:
  CanvasCache() = default;
  ~CanvasCache();
  CanvasCache(const CanvasCache&) = delete;
  CanvasCache& operator=(const CanvasCache&) = delete;

  // Draws what `batch` recorded for `canvas` into the picture (window pixels, origin bottom
  // left, the current viewport); `stamp` is whatever else its look depends on.
  void draw(const void* canvas, Recording& recorded, uint64_t stamp, Batch2D& batch, const Letterbox& picture,
            int window_h);
  // Forgets the canvases not drawn since the last call (once a frame).
  void end_frame();
  // A recording to batch the next canvas into.
  Recording& scratch() { return scratch_; }

 private:
  struct Entry {
    Recording last;
    uint64_t stamp = 0;
    Letterbox picture;
    size_t composed = 0;  // floats at the start of `last` that are in the texture
    int w = 0, h = 0;  // the texture's size, pixels
    GLuint texture = 0, framebuffer = 0;
    std::vector<Batch2D::Piece> pieces;  // where it is not empty, in the reference frame
    bool drawn = false;
  };
  static size_t same_start(const Recording& a, const Recording& b);
  void compose(Entry& e, size_t floats, Batch2D& batch, const Letterbox& picture, int window_h);
  static void release(Entry& e);
  std::map<const void*, Entry> entries_;
  Recording scratch_;
};

// Into `picture` (whose scale sets the font's sharpness and the smoothness of rounded
// corners); canvases that did not change since the last frame are drawn from `cache`; buttons,
// pop-ins, counters and flourishes move as `motion` has seen them change.
void draw_canvases(pf::Engine& engine, Batch2D& batch, const Fonts& fonts, TextureCache& textures,
                   const Letterbox& picture, int window_h, CanvasCache& cache, UiMotion& motion);

}  // namespace desk
