#include "desktop/canvas_draw.h"

#include <algorithm>
#include <cmath>

#include "desktop/shapes.h"
#include "desktop/ui_motion.h"
#include "platform/core/engine.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"

namespace desk {

namespace {

pf::Color tint(pf::Color c, const pf::Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// A button shows its state through the picture on its own object.
pf::Color button_tint(const pf::GameObject& obj) {
  const pf::Button* b = obj.get<pf::Button>();
  // White is the neutral tint, so pictures without an enabled button keep their own colour.
  if (!b || !b->enabled) return pf::Color::white();
  // Checked before the pressed state, so a button that cannot be used shows its disabled colour
  // even while held.
  if (!b->interactable) return b->disabled_color;
  return b->pressed() ? b->pressed_color : b->normal_color;
}

// A pressed button sinks a little towards its shadow.
constexpr float kPressedSink = 3;
// The focus ring: a white outline just outside the button, apart from any gold highlight.
const pf::Color kFocusRing{0.97f, 0.98f, 1, 0.95f};
// The ring's outer edge lies 4 units outside the button and the band runs 3 units inward, which
// leaves a gap of 1 unit.
constexpr float kFocusGap = 4, kFocusWidth = 3;

const pf::Button* pressed_button(const pf::GameObject& obj) {
  const pf::Button* b = obj.get<pf::Button>();
  return b && b->enabled && b->interactable && b->pressed() ? b : nullptr;
}

pf::Color with_alpha(pf::Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A widget scaled by -1 shows its picture mirrored: the rectangle is made positive and the
// picture's uvs run the other way.
struct Placed {
  pf::Rect rect;
  bool flip_x = false, flip_y = false;
  pf::Vec2 uv(pf::Vec2 p) const {
    // Divides by the size, so callers must have ruled out an empty rectangle.
    pf::Vec2 t{(p.x - rect.x) / rect.w, (p.y - rect.y) / rect.h};
    return {flip_x ? 1 - t.x : t.x, flip_y ? 1 - t.y : t.y};
  }
  pf::Rect uv_rect(pf::Rect uv) const {
    // Starts at the far edge and runs backwards, covering the same part of the picture: {0, 0,
    // 0.25, 1} becomes {0.25, 0, -0.25, 1}.
    if (flip_x) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
    if (flip_y) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
    return uv;
  }
};

Placed place(pf::Rect r) {
  Placed p{r};
  // The left edge moves to where the negative width ended: {100, 0, -40, 20} becomes {60, 0, 40,
  // 20} with flip_x set.
  if (r.w < 0) p = {{r.x + r.w, r.y, -r.w, r.h}, true, false};
  // Works on the result of the step above, so a widget mirrored both ways keeps its flip_x.
  if (p.rect.h < 0) p = {{p.rect.x, p.rect.y + p.rect.h, p.rect.w, -p.rect.h}, p.flip_x, true};
  return p;
}

// A rounded rectangle filled with `c`, its edge fading out over `feather` (the solid part
// ends feather/2 inside the rectangle, the fade feather/2 outside it). uvs follow `pl`.
void soft_rounded(Batch2D& batch, const pf::Rect& r, float radius, float feather, const pf::Color& c, GLuint tex,
                  const Placed& pl, int segments) {
  if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
  // Keeps the fade band from collapsing when no feather is asked for.
  feather = std::max(feather, 0.01f);
  // The two outlines are paired by index, so they must use the same segment count to have matching
  // points.
  std::vector<OutlinePoint> in = inset_outline(r, radius, feather / 2, segments);
  std::vector<OutlinePoint> out = rounded_outline(r, radius, feather / 2, segments);
  pf::Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
  pf::Color clear = with_alpha(c, 0);
  for (size_t i = 0; i < in.size(); ++i) {
    // Wraps around, so the last point joins the first and closes the shape.
    size_t j = (i + 1) % in.size();
    // For each outline step, one triangle fans from the centre in full colour, and the next two
    // form the strip that fades from the inner to the outer outline.
    batch.triangle(mid, in[i].p, in[j].p, pl.uv(mid), pl.uv(in[i].p), pl.uv(in[j].p), c, tex);
    batch.triangle(in[i].p, out[i].p, out[j].p, pl.uv(in[i].p), pl.uv(out[i].p), pl.uv(out[j].p), c, clear, clear, tex);
    batch.triangle(in[i].p, out[j].p, in[j].p, pl.uv(in[i].p), pl.uv(out[j].p), pl.uv(in[j].p), c, clear, c, tex);
  }
}

// A band `width` wide just inside the rounded edge, its outer side softened by a pixel.
void rounded_ring(Batch2D& batch, const pf::Rect& r, float radius, float width, const pf::Color& c, GLuint white,
                  int segments, float px) {
  if (width <= 0 || c.a <= 0) return;
  std::vector<OutlinePoint> edge = rounded_outline(r, radius, 0, segments);
  std::vector<OutlinePoint> soft = rounded_outline(r, radius, px, segments);
  std::vector<OutlinePoint> in = inset_outline(r, radius, width, segments);
  pf::Color clear = with_alpha(c, 0);
  // One texture point serves all corners, because the ring is drawn with the plain white texture.
  pf::Vec2 z{};
  for (size_t i = 0; i < edge.size(); ++i) {
    size_t j = (i + 1) % edge.size();
    // The first two triangles fill the solid band between the inner outline and the edge; the
    // other two fade from the edge out to the soft outline.
    batch.triangle(in[i].p, edge[i].p, edge[j].p, z, z, z, c, white);
    batch.triangle(in[i].p, edge[j].p, in[j].p, z, z, z, c, white);
    batch.triangle(edge[i].p, soft[i].p, soft[j].p, z, z, z, c, clear, clear, white);
    batch.triangle(edge[i].p, soft[j].p, edge[j].p, z, z, z, c, clear, c, white);
  }
}

// A shadow offset or colour alone does not count; without softness no shadow is drawn.
bool has_shape(const pf::Shape& s) { return s.corner_radius > 0 || s.outline_width > 0 || s.shadow_softness > 0; }

// Shadow, rounded fill (the part a horizontal or vertical fill leaves), outline.
void draw_shaped_image(Batch2D& batch, TextureCache& textures, const pf::Image& img, const Placed& pl, pf::Color c,
                       GLuint tex, float pixel_scale) {
  const pf::Shape& sh = img.shape;
  pf::Rect r = pl.rect;
  // At a scale of 2 a pixel is 0.5 units; the lower limit on the scale keeps the softened edge
  // from growing beyond 4 units.
  const float px = 1 / std::max(pixel_scale, 0.25f);  // one window pixel, in reference pixels
  const float radius = fitting_radius(r, sh.corner_radius);
  // Uses the radius in window pixels, so the corner detail follows the size on screen.
  const int segments = corner_segments(radius * pixel_scale);
  const pf::Button* pressed = pressed_button(img.object());
  const float sink = pressed ? kPressedSink : 0;
  GLuint white = textures.white();
  if (sh.shadow_softness > 0) {
    // The shadow rises by the sink while the picture drops by it: with an offset of -6 both end up
    // at -3 and meet.
    pf::Vec2 off{sh.shadow_offset.x, sh.shadow_offset.y + sink};
    pf::Rect sr{r.x + off.x, r.y + off.y, r.w, r.h};
    float a = c.a;  // a faded image casts a fainter shadow
    soft_rounded(batch, sr, radius + sh.shadow_softness / 2, sh.shadow_softness, with_alpha(sh.shadow_color, a),
                 white, pl, segments);
  }
  // Only after the shadow is placed, because the shadow is positioned from the unsunk rectangle.
  r.y -= sink;
  // Keeps the whole rectangle as the basis for texture coordinates, so a partial fill cuts the
  // picture off instead of squeezing it.
  Placed moved{r, pl.flip_x, pl.flip_y};
  pf::Rect part = r;
  const float f = img.fill_amount();
  // A width of 200 filled to 0.25 from the end starts 150 units in and is 50 wide.
  if (img.fill_method == pf::FillMethod::horizontal)
    part = {img.fill_from_end ? r.x + r.w * (1 - f) : r.x, r.y, r.w * f, r.h};
  else if (img.fill_method == pf::FillMethod::vertical)
    part = {r.x, img.fill_from_end ? r.y + r.h * (1 - f) : r.y, r.w, r.h * f};
  // The radius is fitted again because a short fill may be too narrow for the full corner; an
  // empty fill draws nothing.
  soft_rounded(batch, part, std::min(radius, fitting_radius(part, radius)), px, c, tex, moved, segments);
  // Goes around the whole rectangle, not just the filled part, so the frame of a half-empty bar
  // stays complete.
  if (sh.outline_width > 0)
    rounded_ring(batch, r, radius, sh.outline_width, with_alpha(sh.outline_color, button_tint(img.object()).a), white,
                 segments, px);
}

void draw_focus_ring(Batch2D& batch, TextureCache& textures, const pf::GameObject& obj, const pf::Rect& r,
                     float pixel_scale) {
  const pf::Button* b = obj.get<pf::Button>();
  if (!b || !b->focused() || !b->interactable) return;
  const pf::Image* img = obj.get<pf::Image>();
  float radius = img ? img->shape.corner_radius : 0;
  float sink = b->pressed() ? kPressedSink : 0;
  pf::Rect ring{r.x - kFocusGap, r.y - kFocusGap - sink, r.w + 2 * kFocusGap, r.h + 2 * kFocusGap};
  // A square button keeps a square ring; a rounded one gets a radius larger by the gap, so both
  // curves share a centre.
  float rr = fitting_radius(ring, radius > 0 ? radius + kFocusGap : 0);
  rounded_ring(batch, ring, rr, kFocusWidth, kFocusRing, textures.white(), corner_segments(rr * pixel_scale),
               1 / std::max(pixel_scale, 0.25f));
}

void draw_image(Batch2D& batch, TextureCache& textures, const pf::Image& img, float pixel_scale) {
  Placed pl = place(img.screen_rect());
  const pf::Rect& r = pl.rect;
  // Also protects the texture coordinate division in Placed::uv.
  if (r.w <= 0 || r.h <= 0) return;
  pf::Color c = tint({img.color.r, img.color.g, img.color.b, img.alpha()}, button_tint(img.object()));
  GLuint tex = textures.get(img.sprite);
  const float f = img.fill_amount();
  // Radial fills take the plain path below even when the image has a shape, since the shaped path
  // handles only straight cuts.
  if (has_shape(img.shape) && img.fill_method != pf::FillMethod::radial) {
    draw_shaped_image(batch, textures, img, pl, c, tex, pixel_scale);
    draw_focus_ring(batch, textures, img.object(), r, pixel_scale);
    return;
  }
  draw_focus_ring(batch, textures, img.object(), r, pixel_scale);
  switch (img.fill_method) {
    case pf::FillMethod::none:
      batch.rect(r, pl.uv_rect({0, 0, 1, 1}), c, tex);
      break;
    case pf::FillMethod::horizontal: {
      pf::Rect part{img.fill_from_end ? r.x + r.w * (1 - f) : r.x, r.y, r.w * f, r.h};
      // Crops the picture in step with the rectangle: 0.25 from the end shows the texture from
      // 0.75 to 1.
      pf::Rect uv{img.fill_from_end ? 1 - f : 0, 0, f, 1};
      batch.rect(part, pl.uv_rect(uv), c, tex);
      break;
    }
    case pf::FillMethod::vertical: {
      pf::Rect part{r.x, img.fill_from_end ? r.y + r.h * (1 - f) : r.y, r.w, r.h * f};
      pf::Rect uv{0, img.fill_from_end ? 1 - f : 0, 1, f};
      batch.rect(part, pl.uv_rect(uv), c, tex);
      break;
    }
    case pf::FillMethod::radial:
      // Each corner takes its texture point from its position in the full rectangle, so the
      // picture stays still as the fill sweeps over it.
      for (const FillTriangle& t : radial_fill(r, f, img.fill_from_end))
        batch.triangle(t.a, t.b, t.c, pl.uv(t.a), pl.uv(t.b), pl.uv(t.c), c, tex);
      break;
  }
}

void draw_raw_image(Batch2D& batch, TextureCache& textures, const pf::RawImage& img) {
  Placed pl = place(img.screen_rect());
  // Needs no size check: uv_rect does not divide, and the batch drops rectangles without width or
  // height.
  batch.rect(pl.rect, pl.uv_rect(img.uv), tint(img.color, button_tint(img.object())), textures.get(img.texture));
}

void draw_slider(Batch2D& batch, TextureCache& textures, const pf::Slider& s, float pixel_scale) {
  Placed pl = place(s.screen_rect());
  const pf::Rect& r = pl.rect;
  GLuint white = textures.white();
  float n = pf::clamp01(s.normalized());
  // The fill sits a little inside the background so the track stays visible around it.
  float inset = std::min(r.h * 0.15f, 4.0f);
  // Only the inner width scales with the value: a slider 200 wide and 20 high has an inset of 3,
  // so half full gives 194 * 0.5 = 97.
  pf::Rect fill{r.x + inset, r.y + inset, (r.w - 2 * inset) * n, r.h - 2 * inset};
  pf::Color fc = s.interactable ? s.fill : pf::Color{s.fill.r, s.fill.g, s.fill.b, s.fill.a * 0.5f};
  if (s.corner_radius <= 0) {
    batch.rect(r, s.background, white);
    batch.rect(fill, fc, white);
    return;
  }
  const float px = 1 / std::max(pixel_scale, 0.25f);
  float radius = fitting_radius(r, s.corner_radius);
  soft_rounded(batch, r, radius, px, s.background, white, pl, corner_segments(radius * pixel_scale));
  // Taking the inset off the radius keeps the fill's corners parallel to the track's, and fitting
  // it again suits a nearly empty fill.
  float inner = fitting_radius(fill, std::max(radius - inset, 0.0f));
  soft_rounded(batch, fill, inner, px, fc, white, Placed{fill}, corner_segments(inner * pixel_scale));
}

// A text on a pressed button sinks with it.
float text_sink(const pf::GameObject& obj) {
  // The search starts at the parent and stops at the nearest object with a button, so only that
  // button decides, even if one further up is pressed.
  for (const pf::GameObject* o = obj.parent(); o; o = o->parent())
    if (o->get<pf::Button>()) return pressed_button(*o) ? kPressedSink : 0;
  return 0;
}

void draw_text(Batch2D& batch, const Fonts& fonts, const pf::Text& t, float pixel_scale, UiMotion& motion) {
  std::string counting;
  if (t.count_up > 0) counting = motion.counter(&t, t.text, t.count_up);
  const std::string& text = t.count_up > 0 ? counting : t.text;
  pf::Rect r = t.screen_rect();
  r.y -= text_sink(t.object());
  float scale = std::fabs(t.object().transform().lossy_scale().y);
  const Font& font = t.face == pf::TextFace::display ? fonts.display : fonts.body;
  if (t.shadow_color.a > 0) {
    pf::Rect sr{r.x + t.shadow_offset.x, r.y + t.shadow_offset.y, r.w, r.h};
    pf::Color sc = t.shadow_color;
    sc.a *= t.color.a;
    font.draw(batch, text, sr, t.font_size * scale, sc, t.alignment, pixel_scale);
  }
  font.draw(batch, text, r, t.font_size * scale, t.color, t.alignment, pixel_scale);
}

// A layer's flourishes as they stand now: each drawn at its place along its way.
void draw_flourishes(Batch2D& batch, const Fonts& fonts, TextureCache& textures, const pf::Flourishes& layer,
                     double now, float pixel_scale) {
  const Batch2D::Warp outer = batch.warp();
  auto at = [&](const motion::Look& look) { batch.set_warp(outer.about(look.at, look.scale, look.alpha)); };
  for (const pf::Flourish& f : layer.items()) {
    float k = f.duration > 0 ? static_cast<float>((now - f.start) / f.duration) : 1;
    if (k < 0 || k >= 1) continue;
    switch (f.kind) {
      case pf::FlourishKind::rise: {
        motion::Look look = motion::rise_look(f.from, k);
        at(look);
        float h = layer.rise_size * 1.4f, w = h * static_cast<float>(f.text.size() + 1);
        pf::Rect r{look.at.x - w / 2, look.at.y - h / 2, w, h};
        // A dark rim all round and a drop beneath, so it reads over sand, snow and sky alike.
        const pf::Color rim = layer.rise_outline;
        for (pf::Vec2 d : {pf::Vec2{0, -5}, pf::Vec2{-3, 0}, pf::Vec2{3, 0}, pf::Vec2{0, 3}, pf::Vec2{0, -3},
                           pf::Vec2{-2, -2}, pf::Vec2{2, -2}, pf::Vec2{-2, 2}, pf::Vec2{2, 2}})
          fonts.display.draw(batch, f.text, {r.x + d.x, r.y + d.y, r.w, r.h}, layer.rise_size, rim,
                             pf::TextAlign::center, pixel_scale);
        fonts.display.draw(batch, f.text, r, layer.rise_size, layer.rise_color, pf::TextAlign::center, pixel_scale);
        break;
      }
      case pf::FlourishKind::fly: {
        motion::Look look = motion::flight_look(f.from, f.to, k);
        at(look);
        float s = layer.fly_size;
        batch.rect({look.at.x - s / 2, look.at.y - s / 2, s, s}, pf::Color::white(), textures.get(layer.fly_sprite));
        break;
      }
      case pf::FlourishKind::burst: {
        motion::Look flash = motion::burst_flash(f.from, k);
        at(flash);
        float d = layer.burst_size * 1.6f;
        pf::Rect disc{flash.at.x - d / 2, flash.at.y - d / 2, d, d};
        pf::Color glow{1, 1, 0.92f, 1};
        soft_rounded(batch, disc, d / 2, d / 2, glow, textures.white(), Placed{disc}, corner_segments(d * pixel_scale));
        GLuint tex = textures.get(layer.burst_sprite);
        for (int i = 0; i < motion::kBurstPieces; ++i) {
          motion::Look piece = motion::burst_piece(f.from, i, k);
          at(piece);
          float s = layer.burst_size;
          batch.set_turn(piece.at, piece.turn);
          batch.rect({piece.at.x - s / 2, piece.at.y - s / 2, s, s}, layer.burst_color, tex);
          batch.set_turn({}, 0);
        }
        break;
      }
    }
  }
  batch.set_warp(outer);
}

// How far a widget is turned about the screen's axis (its object's world z rotation).
float turn_of(const pf::GameObject& obj) {
  // Measures where the object's own x axis points: turned a quarter, it points to (0, 1) and the
  // angle is pi / 2.
  pf::Vec3 right = obj.transform().rotation() * pf::Vec3::right();
  return std::atan2(right.y, right.x);
}

// How an object's subtree is drawn now: a button squashed while pressed and springing back
// after, an object popping in (and out) as it shows; both about the object's own place.
Batch2D::Warp subtree_warp(const pf::GameObject& obj, const Batch2D::Warp& outer, UiMotion& motion) {
  float scale = 1, alpha = 1;
  if (const pf::PopIn* pop = obj.get<pf::PopIn>()) {
    float t = motion.shown_for(pop);
    scale = motion::pop_scale(pop->from_scale, t, pop->pop);
    alpha = motion::pop_alpha(t, pop->pop, pop->hold, pop->fade);
  }
  const pf::Button* b = obj.get<pf::Button>();
  if (b && b->enabled && b->interactable && b->shown()) scale *= motion.press(b, b->pressed());
  if (scale == 1 && alpha == 1) return outer;
  pf::Vec3 p = obj.transform().position();
  return outer.about({p.x, p.y}, scale, alpha);
}

void draw_object(const pf::GameObject& obj, const pf::Canvas& canvas, Batch2D& batch, const Fonts& fonts,
                 TextureCache& textures, float pixel_scale, UiMotion& motion) {
  if (!obj.active_in_hierarchy()) return;
  const Batch2D::Warp outer = batch.warp();
  batch.set_warp(subtree_warp(obj, outer, motion));
  for (const auto& comp : obj.components()) {
    auto* w = dynamic_cast<const pf::Widget*>(comp.get());
    if (!w || !w->alive() || !w->shown() || w->canvas() != &canvas) continue;
    pf::Rect r = w->screen_rect();
    batch.set_turn({r.x + r.w / 2, r.y + r.h / 2}, turn_of(obj));
    if (auto* img = dynamic_cast<const pf::Image*>(w))
      draw_image(batch, textures, *img, pixel_scale);
    else if (auto* raw = dynamic_cast<const pf::RawImage*>(w))
      draw_raw_image(batch, textures, *raw);
    else if (auto* sl = dynamic_cast<const pf::Slider*>(w))
      draw_slider(batch, textures, *sl, pixel_scale);
    else if (auto* tx = dynamic_cast<const pf::Text*>(w))
      draw_text(batch, fonts, *tx, pixel_scale, motion);
    else if (auto* fl = dynamic_cast<const pf::Flourishes*>(w)) {
      batch.set_turn({}, 0);
      draw_flourishes(batch, fonts, textures, *fl, motion.now(), pixel_scale);
    }
    // A Button draws through the Image or RawImage on its object (tinted above).
  }
  batch.set_turn({}, 0);
  for (const pf::GameObject* child : obj.children())
    draw_object(*child, canvas, batch, fonts, textures, pixel_scale, motion);
  batch.set_warp(outer);
}

}  // namespace

namespace {
constexpr int kTile = 32;  // pixels: the parts of a composed canvas drawn are whole tiles
constexpr size_t kVertexFloats = Recording::kVertexFloats;
}  // namespace

CanvasCache::~CanvasCache() {
  for (auto& [canvas, e] : entries_) release(e);
}

void CanvasCache::release(Entry& e) {
  if (e.framebuffer) gl::DeleteFramebuffers(1, &e.framebuffer);
  if (e.texture) gl::DeleteTextures(1, &e.texture);
  e.framebuffer = e.texture = 0;
}

// Floats at the start of two recordings that are the same, textures included, in whole triangles.
size_t CanvasCache::same_start(const Recording& a, const Recording& b) {
  const size_t n = std::min(a.verts.size(), b.verts.size());
  size_t k = static_cast<size_t>(std::mismatch(a.verts.begin(), a.verts.begin() + static_cast<std::ptrdiff_t>(n),
                                               b.verts.begin()).first -
                                 a.verts.begin());
  for (size_t i = 0; i < a.runs.size() && i < b.runs.size() && a.runs[i].first < k; ++i) {
    const Recording::Run &x = a.runs[i], &y = b.runs[i];
    if (x.texture != y.texture || x.first != y.first) {
      k = std::min(k, std::min(x.first, y.first));
      break;
    }
    if (x.count != y.count) {
      k = std::min(k, x.first + std::min(x.count, y.count));
      break;
    }
  }
  const size_t triangle = 3 * kVertexFloats;
  return k / triangle * triangle;
}

void CanvasCache::draw(const void* canvas, Recording& recorded, uint64_t stamp, Batch2D& batch,
                       const Letterbox& picture, int window_h) {
  Entry& e = entries_[canvas];
  e.drawn = true;
  const Letterbox& p = e.picture;
  const bool same_picture = p.x == picture.x && p.y == picture.y && p.w == picture.w && p.h == picture.h;
  const size_t still = e.stamp == stamp && same_picture ? same_start(e.last, recorded) : 0;
  std::swap(e.last, recorded);
  e.stamp = stamp;
  e.picture = picture;
  // The composed start is kept while it holds still, and composed again, further on, once the
  // part that held still and is drawn shape by shape is at least half of that part.
  const size_t n = e.last.verts.size();
  if (e.composed > still) e.composed = 0;
  if (still > e.composed && still - e.composed >= (n - e.composed) / 2) compose(e, still, batch, picture, window_h);
  if (e.composed > 0) batch.premultiplied(e.pieces, e.texture);
  batch.play(e.last, e.composed);
}

void CanvasCache::compose(Entry& e, size_t floats, Batch2D& batch, const Letterbox& picture, int window_h) {
  e.composed = 0;
  e.pieces.clear();
  if (floats == 0) return;
  const float* v = e.last.verts.data();
  // The reference frame fills the picture: window pixels per reference pixel, each way.
  const float sx = static_cast<float>(picture.w) / kReferenceWidth, sy = static_cast<float>(picture.h) / kReferenceHeight;
  float lo_x = v[0], hi_x = v[0], lo_y = v[1], hi_y = v[1];
  for (size_t i = 0; i < floats; i += kVertexFloats) {
    lo_x = std::min(lo_x, v[i]);
    hi_x = std::max(hi_x, v[i]);
    lo_y = std::min(lo_y, v[i + 1]);
    hi_y = std::max(hi_y, v[i + 1]);
  }
  // A pixel of margin: a triangle touches the pixels whose centres it covers.
  auto px = [](float ref, float s, int most, float round_by) {
    return std::clamp(static_cast<int>(std::floor(ref * s + round_by)), 0, most);
  };
  const int x0 = px(lo_x, sx, picture.w, -1), x1 = px(hi_x, sx, picture.w, 2);
  const int y0 = px(lo_y, sy, picture.h, -1), y1 = px(hi_y, sy, picture.h, 2);
  if (x1 <= x0 || y1 <= y0) return;
  const int w = x1 - x0, h = y1 - y0;
  e.composed = floats;

  GLint screen = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  if (!e.texture || e.w != w || e.h != h) {
    if (!e.texture) gl::GenTextures(1, &e.texture);
    gl::BindTexture(GL_TEXTURE_2D, e.texture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!e.framebuffer) gl::GenFramebuffers(1, &e.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
  }
  e.w = w;
  e.h = h;

  // Drawn as onto the screen, over nothing: blending colour by alpha onto a clear texture
  // leaves colours multiplied by the alpha that covers them, ready to lay over the scene.
  gl::BindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
  gl::Viewport(-x0, -y0, picture.w, picture.h);
  gl::ClearColor(0, 0, 0, 0);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  batch.play(e.last, 0, floats);
  gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
  gl::Viewport(picture.x, picture.gl_y(window_h), picture.w, picture.h);

  // Only the tiles some triangle reaches are drawn: the rest of the texture is clear.
  const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
  std::vector<char> used(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  const size_t tri = 3 * kVertexFloats;
  for (size_t i = 0; i + tri <= floats; i += tri) {
    float tx0 = std::min({v[i], v[i + 8], v[i + 16]}), tx1 = std::max({v[i], v[i + 8], v[i + 16]});
    float ty0 = std::min({v[i + 1], v[i + 9], v[i + 17]}), ty1 = std::max({v[i + 1], v[i + 9], v[i + 17]});
    int c0 = std::clamp((px(tx0, sx, picture.w, -1) - x0) / kTile, 0, cols - 1);
    int c1 = std::clamp((px(tx1, sx, picture.w, 2) - x0) / kTile, 0, cols - 1);
    int r0 = std::clamp((px(ty0, sy, picture.h, -1) - y0) / kTile, 0, rows - 1);
    int r1 = std::clamp((px(ty1, sy, picture.h, 2) - y0) / kTile, 0, rows - 1);
    for (int r = r0; r <= r1; ++r)
      std::fill_n(used.begin() + r * cols + c0, c1 - c0 + 1, 1);
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols;) {
      if (!used[static_cast<size_t>(r * cols + c)]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < cols && used[static_cast<size_t>(r * cols + end)]) ++end;
      const int tx = c * kTile, ty = r * kTile;
      const int tw = std::min(end * kTile, w) - tx, th = std::min(ty + kTile, h) - ty;
      const float fw = static_cast<float>(w), fh = static_cast<float>(h);
      e.pieces.push_back({{static_cast<float>(x0 + tx) / sx, static_cast<float>(y0 + ty) / sy,
                           static_cast<float>(tw) / sx, static_cast<float>(th) / sy},
                          {static_cast<float>(tx) / fw, static_cast<float>(ty) / fh, static_cast<float>(tw) / fw,
                           static_cast<float>(th) / fh}});
      c = end;
    }
}

void CanvasCache::end_frame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.drawn) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      it->second.drawn = false;
      ++it;
    }
  }
}

void draw_canvases(pf::Engine& engine, Batch2D& batch, const Fonts& fonts, TextureCache& textures,
                   const Letterbox& picture, int window_h, CanvasCache& cache, UiMotion& motion) {
  motion.begin_frame(engine.real_time());
  std::vector<pf::Canvas*> canvases;
  for (pf::Canvas* c : engine.canvases().items())
    if (c->alive() && c->enabled && c->object().active_in_hierarchy()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const pf::Canvas* a, const pf::Canvas* b) { return a->sort_order < b->sort_order; });
  const float pixel_scale = picture.scale();
  for (pf::Canvas* c : canvases) {
    batch.record(&cache.scratch());
    draw_object(c->object(), *c, batch, fonts, textures, pixel_scale, motion);
    batch.record(nullptr);
    cache.draw(c, cache.scratch(), textures.uploads(), batch, picture, window_h);
  }
  cache.end_frame();
  motion.end_frame();
}

}  // namespace desk
