#include "scenes/scene_kit.h"

namespace kit {

std::shared_ptr<pf::Material> material(pf::SceneBuilder& b, const std::string& name, pf::Color color,
                                       const std::string& texture) {
  return b.materials().get(name, color, texture);
}

std::shared_ptr<pf::Material> material(pf::Scene& scene, const std::string& name, pf::Color color,
                                       const std::string& texture) {
  return scene.materials().get(name, color, texture);
}

// The common last step of prop and part. It writes local position and scale but leaves rotation
// alone, so a rotation set before or after this call survives.
static pf::GameObject& dress(pf::GameObject& o, pf::PrimitiveMesh mesh, std::shared_ptr<pf::Material> mat, pf::Vec3 pos,
                             pf::Vec3 scale) {
  o.transform().set_local_position(pos);
  o.transform().set_local_scale(scale);
  auto& r = o.add<pf::MeshRenderer>();
  r.primitive = mesh;
  r.material = std::move(mat);
  return o;
}

pf::GameObject& prop(pf::SceneBuilder& b, std::string name, pf::PrimitiveMesh mesh, std::shared_ptr<pf::Material> mat,
                     pf::Vec3 pos, pf::Vec3 scale, pf::GameObject* parent) {
  return dress(b.object(std::move(name), parent), mesh, std::move(mat), pos, scale);
}

pf::GameObject& part(pf::Engine& e, std::string name, pf::PrimitiveMesh mesh, std::shared_ptr<pf::Material> mat,
                     pf::Vec3 pos, pf::Vec3 scale, pf::GameObject* parent, pf::Vec3 euler) {
  pf::GameObject& o = e.create_object(std::move(name), parent);
  o.transform().set_local_euler_angles(euler);
  return dress(o, mesh, std::move(mat), pos, scale);
}

// Sets the world position, not the local one, so pos means the same screen point however deep the
// parent lies. Switching to a local position would shift each widget that sits under a parent away
// from the origin.
static pf::GameObject& widget_object(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos) {
  pf::GameObject& o = b.object(std::move(name), &parent);
  o.transform().set_position({pos.x, pos.y, 0});
  return o;
}

pf::Text& text(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
               float size, pf::Color color, pf::TextAlign align) {
  pf::GameObject& o = widget_object(b, parent, std::move(name), pos);
  auto& t = o.add<pf::Text>();
  t.text = std::move(value);
  t.font_size = size;
  t.color = color;
  t.alignment = align;
  // The box is estimated from the length, at 0.6 of the font size a character plus one font size
  // of margin: 13 characters at 64 give 13 * 64 * 0.6 + 64 = 563.2 wide and 89.6 high. It reads
  // t.text because value has been moved from, and it counts bytes, so a multi-byte character
  // widens it more.
  t.size = {static_cast<float>(t.text.size()) * size * 0.6f + size, size * 1.4f};
  // Short texts get at least 200: "LOADING" at size 34 comes to 176.8 and is raised.
  if (t.size.x < 200) t.size.x = 200;
  return t;
}

pf::Image& image(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                 pf::Color color, std::string sprite) {
  pf::GameObject& o = widget_object(b, parent, std::move(name), pos);
  auto& im = o.add<pf::Image>();
  im.size = size;
  im.color = color;
  im.sprite = std::move(sprite);
  return im;
}

pf::GameObject& panel(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                      pf::Color color, std::string sprite) {
  return image(b, parent, std::move(name), pos, size, color, std::move(sprite)).object();
}

pf::Button& button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string label, pf::Vec2 pos,
                   pf::Vec2 size, pf::Color color) {
  pf::GameObject& o = image(b, parent, std::move(name), pos, size, color).object();
  auto& btn = o.add<pf::Button>();
  btn.size = size;
  if (!label.empty()) {
    auto& t = text(b, o, "Label", std::move(label), pos, size.y * 0.45f);
    t.size = size;
  }
  return btn;
}

pf::Slider& slider(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size) {
  pf::GameObject& o = widget_object(b, parent, std::move(name), pos);
  auto& s = o.add<pf::Slider>();
  s.size = size;
  return s;
}

pf::GameObject& canvas(pf::SceneBuilder& b, std::string name, int sort_order, pf::GameObject* parent) {
  pf::GameObject& o = b.object(std::move(name), parent);
  auto& c = o.add<pf::Canvas>();
  c.sort_order = sort_order;
  return o;
}

}  // namespace kit
