/*
 * Turns the engine's current state into indented text and paints it on a dark panel at the top
 * left of the reference screen. overlay_lines() gathers the text without drawing, walking object
 * trees with tree_lines(); draw_overlay() rebuilds those lines on every call, trims them to the
 * screen height and adds them to the batch.
 */
#include "desktop/overlay.h"

#include <cstdio>

#include "desktop/letterbox.h"
#include "platform/core/engine.h"

namespace desk {

namespace {

constexpr float kTextSize = 13;
constexpr float kMargin = 8;

// Writes the object before its children, two spaces per depth. Roots are started at depth 1, so a
// root sits two spaces in and its child four.
void tree_lines(const pf::GameObject& obj, int depth, std::vector<std::string>& out) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += obj.active_self() ? "[x] " : "[ ] ";
  line += obj.name();
  if (!obj.active_in_hierarchy() && obj.active_self()) line += " (parent off)";
  std::string comps;
  for (const auto& c : obj.components()) {
    if (!c->alive()) continue;
    if (!comps.empty()) comps += ", ";
    comps += std::string(c->type_name());
    if (c->is_behaviour() && !static_cast<const pf::Behaviour*>(c.get())->enabled()) comps += " (off)";
  }
  if (!comps.empty()) line += "  : " + comps;
  out.push_back(std::move(line));
  for (const pf::GameObject* child : obj.children()) tree_lines(*child, depth + 1, out);
}

}  // namespace

std::vector<std::string> overlay_lines(pf::Engine& engine, const OverlayStats& stats) {
  std::vector<std::string> out;
  size_t objects = 0;
  for (pf::Scene* s : engine.loaded_scenes()) objects += s->objects().size();
  char buf[256];
  // A frame time of 0 prints 0 fps instead of dividing by zero; 20 ms prints 50.
  std::snprintf(buf, sizeof buf, "frame %.2f ms (%.0f fps)   fixed steps %d   objects %zu   draw calls %d   particles %zu",
                static_cast<double>(stats.frame_ms), stats.frame_ms > 0 ? 1000.0 / static_cast<double>(stats.frame_ms) : 0.0,
                engine.steps_last_frame(), objects, stats.draw_calls, stats.particles);
  out.emplace_back(buf);
  out.push_back("scene " + engine.active_scene_name() + "   (F1 hides)");
  // Only roots start here: tree_lines() reaches the children itself, and they would otherwise be
  // listed twice.
  if (pf::Scene* active = engine.active_scene())
    for (const auto& o : active->objects())
      if (!o->parent()) tree_lines(*o, 1, out);
  const auto& kept = engine.persistent_scene().objects();
  if (!kept.empty()) out.push_back("kept across loads:");
  for (const auto& o : kept)
    if (!o->parent()) tree_lines(*o, 1, out);
  return out;
}

void draw_overlay(pf::Engine& engine, const OverlayStats& stats, Batch2D& batch, const Font& font,
                  TextureCache& textures, float pixel_scale) {
  std::vector<std::string> lines = overlay_lines(engine, stats);
  const float lh = font.line_height(kTextSize);
  // With rows 16 units high, (720 - 16) / 16 gives 44. A list of 50 then keeps 43 and the note
  // reports 7 more, taking the 44th row.
  const auto fit = static_cast<size_t>((kReferenceHeight - 2 * kMargin) / lh);
  if (lines.size() > fit) {
    size_t hidden = lines.size() - (fit - 1);
    lines.resize(fit - 1);
    lines.push_back("... " + std::to_string(hidden) + " more lines");
  }
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, font.width(l, kTextSize));
  float h = lh * static_cast<float>(lines.size()) + kMargin;
  batch.rect({0, kReferenceHeight - h - kMargin, widest + 3 * kMargin, h + kMargin}, {0, 0, 0, 0.7f}, textures.white());
  float y = kReferenceHeight - kMargin - lh;
  for (auto& l : lines) {
    font.draw(batch, l, {kMargin, y, 0, lh}, kTextSize, {1, 1, 0.85f, 1}, pf::TextAlign::left, pixel_scale);
    y -= lh;
  }
}

}  // namespace desk
