#include "desktop/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sys/stat.h>

namespace desk {

std::string find_ui_font() {
  struct stat st {};
  // A font of one's own, for trying another face; it must exist like the packaged one.
  if (const char* own = std::getenv("BRINDLE_UI_FONT"); own && *own)
    return stat(own, &st) == 0 && S_ISREG(st.st_mode) ? own : "";
  // Debian's place first, then the layouts other distributions use for the same package.
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans.ttf"}) {
    if (stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
  }
  return {};
}

static std::string first_file(std::initializer_list<const char*> paths) {
  struct stat st {};
  for (const char* p : paths)
    if (stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
  return {};
}

std::string find_body_font() {
  return first_file({"/usr/share/fonts/opentype/inter/Inter-Medium.otf", "/usr/share/fonts/inter/Inter-Medium.otf"});
}

std::string find_display_font() {
  return first_file({"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
                     "/usr/share/fonts/bebas-neue/BebasNeue-Regular.otf"});
}

struct Font::Info {
  stbtt_fontinfo font{};
};

// The characters the game's texts use: ASCII, Latin-1, typographic punctuation, the euro sign,
// arrows, stars and ticks. Anything else draws as a question mark. A borrowed range is one the
// game's faces lack (the timed reward's offer ends in a dingbat arrow): it comes from the
// packaged UI font instead, when the face has none of its own.
namespace {
struct Range {
  uint32_t first, count;
  bool borrowed = false;
};
constexpr Range kRanges[] = {{0x20, 0x5F}, {0xA0, 0x60}, {0x2010, 0x18}, {0x20AC, 1}, {0x2190, 4},
                             {0x2605, 2},  {0x2713, 1},  {0x2717, 1},   {0x27A0, 1, true}};
}  // namespace

struct Font::Atlas {
  float bake_size = 0;  // em size in atlas pixels
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<stbtt_packedchar> chars;  // ranges one after another
  GLuint tex = 0;

  const stbtt_packedchar* find(uint32_t cp) const {
    size_t base = 0;
    for (const Range& r : kRanges) {
      if (cp >= r.first && cp < r.first + r.count) return &chars[base + (cp - r.first)];
      base += r.count;
    }
    return nullptr;
  }
};

Font::Font() = default;

Font::~Font() {
  for (auto& a : atlases_)
    if (a->tex) gl::DeleteTextures(1, &a->tex);
}

std::string Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read the font " + path;
  ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  info_ = std::make_unique<Info>();
  int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, ttf_.data(), offset)) return "not a TrueType font: " + path;
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
  float em = stbtt_ScaleForMappingEmToPixels(&info_->font, 1);
  ascent_ = static_cast<float>(asc) * em;
  descent_ = static_cast<float>(-desc) * em;
  gap_ = static_cast<float>(gap) * em;

  // The packaged UI font lends what the face lacks; without it those draw as question marks.
  if (std::string lender = find_ui_font(); !lender.empty() && lender != path) {
    std::ifstream more(lender, std::ios::binary);
    if (more) fallback_ttf_.assign(std::istreambuf_iterator<char>(more), std::istreambuf_iterator<char>());
  }

  struct Bake {
    float size;
    int w, h, oversample;
  };
  for (Bake b : {Bake{18, 1024, 512, 2}, Bake{60, 1024, 1024, 1}}) {
    auto atlas = std::make_unique<Atlas>();
    atlas->bake_size = b.size;
    atlas->width = b.w;
    atlas->height = b.h;
    std::vector<uint8_t> alpha(static_cast<size_t>(b.w) * static_cast<size_t>(b.h));
    size_t total = 0;
    for (const Range& r : kRanges) total += r.count;
    atlas->chars.resize(total);

    stbtt_pack_context pc;
    // Padding keeps neighbours from bleeding into each other at the smaller mip levels.
    if (!stbtt_PackBegin(&pc, alpha.data(), b.w, b.h, 0, 4, nullptr)) return "font atlas: out of memory";
    stbtt_PackSetOversampling(&pc, static_cast<unsigned>(b.oversample), static_cast<unsigned>(b.oversample));
    std::vector<stbtt_pack_range> own, borrowed;
    size_t base = 0;
    for (const Range& r : kRanges) {
      stbtt_pack_range pr{};
      pr.font_size = STBTT_POINT_SIZE(b.size);
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = static_cast<int>(r.count);
      pr.chardata_for_range = atlas->chars.data() + base;
      bool lacks = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(r.first)) == 0;
      (r.borrowed && lacks && !fallback_ttf_.empty() ? borrowed : own).push_back(pr);
      base += r.count;
    }
    int ok = stbtt_PackFontRanges(&pc, ttf_.data(), 0, own.data(), static_cast<int>(own.size()));
    if (ok && !borrowed.empty())
      ok = stbtt_PackFontRanges(&pc, fallback_ttf_.data(), 0, borrowed.data(), static_cast<int>(borrowed.size()));
    stbtt_PackEnd(&pc);
    if (!ok) return "font atlas too small for " + std::to_string(static_cast<int>(b.size)) + " px";
    // White pixels whose alpha is the coverage, so text uses the same shader as pictures.
    atlas->rgba.resize(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
      atlas->rgba[i * 4 + 0] = atlas->rgba[i * 4 + 1] = atlas->rgba[i * 4 + 2] = 255;
      atlas->rgba[i * 4 + 3] = alpha[i];
    }
    atlases_.push_back(std::move(atlas));
  }
  return {};
}

void Font::upload() {
  for (auto& a : atlases_) {
    if (!a->tex) gl::GenTextures(1, &a->tex);
    upload_rgba(a->tex, a->width, a->height, a->rgba.data(), true);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

const Font::Atlas& Font::pick(float window_px) const {
  // The small atlas is oversampled twice, so it stays sharp up to about 1.6 times its size.
  for (auto& a : atlases_)
    if (window_px <= a->bake_size * 1.6f) return *a;
  return *atlases_.back();
}

float Font::line_height(float size) const { return (ascent_ + descent_ + gap_) * size; }

float Font::advance(const Atlas& a, uint32_t cp, uint32_t next, float size) const {
  const stbtt_packedchar* pc = a.find(cp);
  if (!pc) pc = a.find('?');
  float adv = pc->xadvance * size / a.bake_size;
  if (next && info_)
    adv += static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(cp), static_cast<int>(next))) *
           stbtt_ScaleForMappingEmToPixels(&info_->font, size);
  return adv;
}

float Font::width(std::string_view utf8, float size) const {
  if (atlases_.empty()) return 0;
  const Atlas& a = *atlases_.back();
  std::vector<uint32_t> cps = decode_utf8(utf8);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) w += advance(a, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
  return w;
}

std::vector<std::string> Font::wrap(std::string_view utf8, float size, float wrap_width) const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = utf8.find('\n', start);
    std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrap_width <= 0 || width(para, size) <= wrap_width) {
      lines.emplace_back(para);
    } else {
      // Greedy: as many words as fit; a word longer than the box gets a line of its own.
      std::string line;
      size_t i = 0;
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        if (sp == std::string_view::npos) sp = para.size();
        std::string_view word = para.substr(i, sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && width(candidate, size) > wrap_width) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        i = sp + 1;
      }
      lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void Font::draw(Batch2D& batch, std::string_view utf8, const pf::Rect& box, float size, const pf::Color& color,
                pf::TextAlign align, float pixel_scale) const {
  if (atlases_.empty() || size <= 0 || utf8.empty() || color.a <= 0) return;
  const Atlas& a = pick(size * pixel_scale);
  const float k = size / a.bake_size;
  std::vector<std::string> lines = wrap(utf8, size, box.w);
  const float lh = line_height(size);
  // Centre the block between the first line's ascent and the last line's descent.
  const float block = ascent_ * size + descent_ * size + lh * static_cast<float>(lines.size() - 1);
  float baseline = box.y + box.h / 2 + block / 2 - ascent_ * size;
  const float inv_w = 1.0f / static_cast<float>(a.width), inv_h = 1.0f / static_cast<float>(a.height);
  for (const std::string& line : lines) {
    float w = width(line, size);
    float x = align == pf::TextAlign::left ? box.x : align == pf::TextAlign::right ? box.x + box.w - w : box.x + (box.w - w) / 2;
    std::vector<uint32_t> cps = decode_utf8(line);
    for (size_t i = 0; i < cps.size(); ++i) {
      const stbtt_packedchar* pc = a.find(cps[i]);
      if (!pc) pc = a.find('?');
      if (pc->x1 > pc->x0) {
        // Packed-char offsets are in atlas pixels below the baseline (y grows down there).
        pf::Rect r{x + pc->xoff * k, baseline - pc->yoff2 * k, (pc->xoff2 - pc->xoff) * k, (pc->yoff2 - pc->yoff) * k};
        float u0 = static_cast<float>(pc->x0) * inv_w, u1 = static_cast<float>(pc->x1) * inv_w;
        // The atlas went up flipped, so atlas row y is at v = 1 - y / height.
        float v_bottom = 1 - static_cast<float>(pc->y1) * inv_h, v_top = 1 - static_cast<float>(pc->y0) * inv_h;
        batch.rect(r, {u0, v_bottom, u1 - u0, v_top - v_bottom}, color, a.tex);
      }
      x += advance(a, cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
    }
    baseline -= lh;
  }
}

}  // namespace desk
