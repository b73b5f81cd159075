// Small helpers that scene files use to lay out props and interface widgets.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"

namespace kit {

// The scene's material of this name, colour and texture, shared so renderers of a kind draw
// together; it goes with the scene.
std::shared_ptr<pf::Material> material(pf::SceneBuilder& b, const std::string& name, pf::Color color,
                                       const std::string& texture = {});
// The same for templates, which build into the scene their copy lands in.
std::shared_ptr<pf::Material> material(pf::Scene& scene, const std::string& name, pf::Color color,
                                       const std::string& texture = {});

// A visible primitive at a local position and scale.
pf::GameObject& prop(pf::SceneBuilder& b, std::string name, pf::PrimitiveMesh mesh,
                     std::shared_ptr<pf::Material> mat, pf::Vec3 pos, pf::Vec3 scale,
                     pf::GameObject* parent = nullptr);
// The same for templates, which are built with the engine rather than a scene builder, with a
// local rotation in Euler degrees.
pf::GameObject& part(pf::Engine& e, std::string name, pf::PrimitiveMesh mesh, std::shared_ptr<pf::Material> mat,
                     pf::Vec3 pos, pf::Vec3 scale, pf::GameObject* parent, pf::Vec3 euler = {});

// Widgets: positions are the widget's centre in pixels of the 1280 x 720 reference screen.
pf::Text& text(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
               float size = 32, pf::Color color = pf::Color::white(), pf::TextAlign align = pf::TextAlign::center);
pf::GameObject& panel(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                      pf::Color color, std::string sprite = {});
pf::Image& image(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                 pf::Color color, std::string sprite = {});
// A button with a label child; bind it with button.bind(target, "Operation").
pf::Button& button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string label, pf::Vec2 pos,
                   pf::Vec2 size, pf::Color color = pf::Color::rgb(40, 120, 200));
pf::Slider& slider(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size);
// A full-screen canvas object.
pf::GameObject& canvas(pf::SceneBuilder& b, std::string name, int sort_order = 0, pf::GameObject* parent = nullptr);

}  // namespace kit
