// Draws the engine's canvases in the reference frame: images (with fills), raw images,
// sliders, texts and buttons, each canvas by sort order, widgets in scene order. An image's
// shape (rounded corners, outline, soft shadow) is drawn here; a button shows pressed (sunk and
// darker), not interactable (its disabled tint) and focused (a ring around it).
#pragma once

#include "desktop/batch2d.h"
#include "desktop/fill.h"
#include "desktop/font.h"
#include "desktop/gpu.h"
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

// `pixel_scale`: window pixels per reference pixel (for the font's sharpness and the
// smoothness of rounded corners).
void draw_canvases(pf::Engine& engine, Batch2D& batch, const Fonts& fonts, TextureCache& textures, float pixel_scale);

}  // namespace desk
