// Draws the engine's canvases in the reference frame: images (with fills), raw images,
// sliders, texts and buttons, each canvas by sort order, widgets in scene order.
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

// `pixel_scale`: window pixels per reference pixel (for the font's sharpness).
void draw_canvases(pf::Engine& engine, Batch2D& batch, const Font& font, TextureCache& textures, float pixel_scale);

}  // namespace desk
