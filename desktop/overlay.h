// The developer overlay (F1): frame time, fixed steps, counts, and the active scene's object
// tree with each object's active flag and components. Read-only.
#pragma once

#include <string>
#include <vector>

#include "desktop/batch2d.h"
#include "desktop/font.h"
#include "desktop/gpu.h"

namespace pf {
class Engine;
}

namespace desk {

struct OverlayStats {
  float frame_ms = 0;  // smoothed
  int draw_calls = 0;  // of the previous frame
  size_t particles = 0;
};

// The overlay's lines, top first (also what a test could read without a window).
std::vector<std::string> overlay_lines(pf::Engine& engine, const OverlayStats& stats);

void draw_overlay(pf::Engine& engine, const OverlayStats& stats, Batch2D& batch, const Font& font,
                  TextureCache& textures, float pixel_scale);

}  // namespace desk
