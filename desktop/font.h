// The UI font: one TrueType file rasterised once into two atlases (a small, oversampled one
// for small print and a large one for titles), then laid out and drawn through Batch2D.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/batch2d.h"
#include "desktop/font_file.h"
#include "desktop/utf8.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace desk {

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads and rasterises the file; an error text on failure. Needs no GL.
  std::string load(const std::string& path);
  // Makes the atlas textures (needs the GL context).
  void upload();

  // Sizes are the em size in reference pixels, as Text::font_size means it.
  float line_height(float size) const;
  float width(std::string_view utf8, float size) const;
  // Lines as drawn in a box `wrap_width` wide (0: no wrapping): breaks at newlines, and at
  // spaces where a line would run past the width.
  std::vector<std::string> wrap(std::string_view utf8, float size, float wrap_width) const;
  // Draws text in the box: lines aligned left, centred or right, the block centred vertically.
  // `pixel_scale` is window pixels per reference pixel, to pick the sharper atlas.
  void draw(Batch2D& batch, std::string_view utf8, const pf::Rect& box, float size, const pf::Color& color,
            pf::TextAlign align, float pixel_scale) const;

 private:
  struct Atlas;
  const Atlas& pick(float window_px) const;
  float advance(const Atlas& a, uint32_t cp, uint32_t next, float size) const;

  std::vector<uint8_t> ttf_;
  std::vector<uint8_t> fallback_ttf_;  // lends the borrowed ranges (see font.cpp)
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<std::unique_ptr<Atlas>> atlases_;  // smallest bake first
  float ascent_ = 0, descent_ = 0, gap_ = 0;     // per em
};

}  // namespace desk
