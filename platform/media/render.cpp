// Render components joining the engine's lists, and the scenes' material and picture libraries.
#include "platform/media/render.h"

#include "platform/core/engine.h"

namespace pf {

void Camera::attached() { object().engine().cameras().add(this); }
void Camera::detaching() { object().engine().cameras().remove(this); }
void MeshRenderer::attached() {
  object().engine().renderers().add(this);
  object().engine().active_renderers().attached(this);
}
void MeshRenderer::detaching() {
  object().engine().renderers().remove(this);
  object().engine().active_renderers().remove(this);
}
void MeshRenderer::became_active() { object().engine().active_renderers().join(this); }
void Light::attached() { object().engine().lights().add(this); }
void Light::detaching() { object().engine().lights().remove(this); }
void ParticleEmitter::attached() { object().engine().particles().add(this); }
void ParticleEmitter::detaching() { object().engine().particles().remove(this); }

std::shared_ptr<Mesh> MeshLibrary::get(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  std::shared_ptr<Mesh> made = make();
  meshes_.emplace(std::string(name), made);
  return made;
}

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name, Color color, std::string_view texture) {
  // A scene holds tens of materials, so a straight search beats a keyed map.
  for (auto& m : materials_)
    if (m->name == name && m->color == color && m->main_texture == texture) return m;
  auto m = std::make_shared<Material>();
  m->name = std::string(name);
  m->color = color;
  m->main_texture = std::string(texture);
  materials_.push_back(m);
  return m;
}

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

}  // namespace pf
