#include "desktop/canvas_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace desk {

namespace {

pf::Color tint(pf::Color c, const pf::Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// A button shows its state through the picture on its own object.
pf::Color button_tint(const pf::GameObject& obj) {
  const pf::Button* b = obj.get<pf::Button>();
  if (!b || !b->enabled) return pf::Color::white();
  if (!b->interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
  return b->pressed() ? b->pressed_color : b->normal_color;
}

// A widget scaled by -1 shows its picture mirrored: the rectangle is made positive and the
// picture's uvs run the other way.
struct Placed {
  pf::Rect rect;
  bool flip_x = false, flip_y = false;
  pf::Vec2 uv(pf::Vec2 p) const {
    pf::Vec2 t{(p.x - rect.x) / rect.w, (p.y - rect.y) / rect.h};
    return {flip_x ? 1 - t.x : t.x, flip_y ? 1 - t.y : t.y};
  }
  pf::Rect uv_rect(pf::Rect uv) const {
    if (flip_x) uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
    if (flip_y) uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
    return uv;
  }
};

Placed place(pf::Rect r) {
  Placed p{r};
  if (r.w < 0) p = {{r.x + r.w, r.y, -r.w, r.h}, true, false};
  if (p.rect.h < 0) p = {{p.rect.x, p.rect.y + p.rect.h, p.rect.w, -p.rect.h}, p.flip_x, true};
  return p;
}

void draw_image(Batch2D& batch, TextureCache& textures, const pf::Image& img) {
  Placed pl = place(img.screen_rect());
  const pf::Rect& r = pl.rect;
  if (r.w <= 0 || r.h <= 0) return;
  pf::Color c = tint({img.color.r, img.color.g, img.color.b, img.alpha()}, button_tint(img.object()));
  GLuint tex = textures.get(img.sprite);
  const float f = img.fill_amount();
  switch (img.fill_method) {
    case pf::FillMethod::none:
      batch.rect(r, pl.uv_rect({0, 0, 1, 1}), c, tex);
      break;
    case pf::FillMethod::horizontal: {
      pf::Rect part{img.fill_from_end ? r.x + r.w * (1 - f) : r.x, r.y, r.w * f, r.h};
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
      for (const FillTriangle& t : radial_fill(r, f, img.fill_from_end))
        batch.triangle(t.a, t.b, t.c, pl.uv(t.a), pl.uv(t.b), pl.uv(t.c), c, tex);
      break;
  }
}

void draw_raw_image(Batch2D& batch, TextureCache& textures, const pf::RawImage& img) {
  Placed pl = place(img.screen_rect());
  batch.rect(pl.rect, pl.uv_rect(img.uv), tint(img.color, button_tint(img.object())), textures.get(img.texture));
}

void draw_slider(Batch2D& batch, TextureCache& textures, const pf::Slider& s) {
  pf::Rect r = place(s.screen_rect()).rect;
  GLuint white = textures.white();
  batch.rect(r, s.background, white);
  float n = pf::clamp01(s.normalized());
  // The fill sits a little inside the background so the track stays visible around it.
  float inset = std::min(r.h * 0.15f, 4.0f);
  pf::Rect fill{r.x + inset, r.y + inset, (r.w - 2 * inset) * n, r.h - 2 * inset};
  pf::Color fc = s.interactable ? s.fill : pf::Color{s.fill.r, s.fill.g, s.fill.b, s.fill.a * 0.5f};
  batch.rect(fill, fc, white);
}

void draw_text(Batch2D& batch, const Font& font, const pf::Text& t, float pixel_scale) {
  pf::Rect r = t.screen_rect();
  float scale = std::fabs(t.object().transform().lossy_scale().y);
  font.draw(batch, t.text, r, t.font_size * scale, t.color, t.alignment, pixel_scale);
}

// How far a widget is turned about the screen's axis (its object's world z rotation).
float turn_of(const pf::GameObject& obj) {
  pf::Vec3 right = obj.transform().rotation() * pf::Vec3::right();
  return std::atan2(right.y, right.x);
}

void draw_object(const pf::GameObject& obj, const pf::Canvas& canvas, Batch2D& batch, const Font& font,
                 TextureCache& textures, float pixel_scale) {
  if (!obj.active_in_hierarchy()) return;
  for (const auto& comp : obj.components()) {
    auto* w = dynamic_cast<const pf::Widget*>(comp.get());
    if (!w || !w->alive() || !w->shown() || w->canvas() != &canvas) continue;
    pf::Rect r = w->screen_rect();
    batch.set_turn({r.x + r.w / 2, r.y + r.h / 2}, turn_of(obj));
    if (auto* img = dynamic_cast<const pf::Image*>(w))
      draw_image(batch, textures, *img);
    else if (auto* raw = dynamic_cast<const pf::RawImage*>(w))
      draw_raw_image(batch, textures, *raw);
    else if (auto* sl = dynamic_cast<const pf::Slider*>(w))
      draw_slider(batch, textures, *sl);
    else if (auto* tx = dynamic_cast<const pf::Text*>(w))
      draw_text(batch, font, *tx, pixel_scale);
    // A Button draws through the Image or RawImage on its object (tinted above).
  }
  batch.set_turn({}, 0);
  for (const pf::GameObject* child : obj.children()) draw_object(*child, canvas, batch, font, textures, pixel_scale);
}

}  // namespace

void draw_canvases(pf::Engine& engine, Batch2D& batch, const Font& font, TextureCache& textures, float pixel_scale) {
  std::vector<pf::Canvas*> canvases;
  for (pf::Canvas* c : engine.canvases().items())
    if (c->alive() && c->enabled && c->object().active_in_hierarchy()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const pf::Canvas* a, const pf::Canvas* b) { return a->sort_order < b->sort_order; });
  for (pf::Canvas* c : canvases) draw_object(c->object(), *c, batch, font, textures, pixel_scale);
}

}  // namespace desk
