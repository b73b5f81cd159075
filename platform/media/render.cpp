// Render components joining the engine's lists, and the scenes' material and picture libraries.
#include "platform/media/render.h"

#include "platform/core/engine.h"

namespace pf {

void Camera::attached() { object().engine().cameras().add(this); }
void Camera::detaching() { object().engine().cameras().remove(this); }

std::optional<Vec2> screen_point(Engine& engine, Vec3 world) {
  const Camera* cam = nullptr;
  for (const Camera* c : engine.cameras().items())
    if (c->alive() && c->enabled && c->object().active_in_hierarchy() && (!cam || c->depth >= cam->depth)) cam = c;
  if (!cam || cam->viewport.w <= 0 || cam->viewport.h <= 0) return std::nullopt;
  const Rect& v = cam->viewport;
  const float aspect = v.w * 1280 / (v.h * 720);
  Mat4 proj = cam->orthographic ? Mat4::ortho(-cam->orthographic_size * aspect, cam->orthographic_size * aspect,
                                              -cam->orthographic_size, cam->orthographic_size, cam->near_plane,
                                              cam->far_plane)
                                : Mat4::perspective(cam->field_of_view, aspect, cam->near_plane, cam->far_plane);
  const Transform& t = cam->object().transform();
  const Mat4 vp = proj * Mat4::view(t.position(), t.rotation());
  const float* m = vp.m;
  const float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
  if (w <= 1e-4f) return std::nullopt;
  const float x = (m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12]) / w;
  const float y = (m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13]) / w;
  return Vec2{(v.x + (x + 1) / 2 * v.w) * 1280, (v.y + (y + 1) / 2 * v.h) * 720};
}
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
