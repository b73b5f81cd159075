#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"

namespace pf {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

MaterialLibrary& Scene::materials() {
  if (!materials_) materials_ = std::make_unique<MaterialLibrary>();
  return *materials_;
}

MeshLibrary& Scene::meshes() {
  if (!meshes_) meshes_ = std::make_unique<MeshLibrary>();
  return *meshes_;
}

ParticleField& Scene::particles() {
  if (!particles_) particles_ = std::make_unique<ParticleField>(*this);
  return *particles_;
}

GameObject& SceneBuilder::object(std::string name, GameObject* parent) {
  // Objects of the scene being built land in it, whatever else is loaded.
  return engine_.create_object(std::move(name), parent);
}

SceneRegistry& SceneRegistry::instance() {
  // Constructed on the first call, so registrations from other source files work in whatever order
  // their statics initialize.
  static SceneRegistry r;
  return r;
}

bool SceneRegistry::add_scene(std::string name, SceneBuildFn fn) {
  // A repeated name replaces the earlier function.
  scenes_[std::move(name)] = std::move(fn);
  return true;
}

const SceneBuildFn* SceneRegistry::scene(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

bool SceneRegistry::add_template(std::string name, TemplateFn fn) {
  templates_[std::move(name)] = std::move(fn);
  return true;
}

const TemplateFn* SceneRegistry::find_template(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

namespace {
template <class Map>
std::vector<std::string> names_of(const Map& m) {
  std::vector<std::string> out;
  for (auto& [k, v] : m) out.push_back(k);
  return out;
}
}  // namespace

std::vector<std::string> SceneRegistry::scene_names() const { return names_of(scenes_); }
std::vector<std::string> SceneRegistry::template_names() const { return names_of(templates_); }

Scene::~Scene() {
  // Children after parents in the list: free from the back.
  while (!objects_.empty()) objects_.pop_back();
}

}  // namespace pf
