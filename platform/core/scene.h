// Scenes: named content built by functions registered from scenes/, loaded by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

class Engine;
class MaterialLibrary;
class MeshLibrary;
class ParticleField;

struct FogSettings {
  bool enabled = false;
  Color color{0.6f, 0.7f, 0.8f, 1};
  float start = 20, end = 200;
};

// How much of a sky is cloud. Drawn only: nothing the game runs reads it.
enum class SkyClouds { none, clear, scattered, overcast };

// The sky behind every camera that clears to it: a colour or a vertical gradient from the
// horizon (`bottom`) to the zenith (`top`), with soft clouds over it.
struct SkyMaterial {
  Color top{0.35f, 0.55f, 0.9f, 1};
  Color bottom{0.75f, 0.85f, 0.95f, 1};
  bool gradient = true;
  std::string name = "DefaultSky";
  SkyClouds clouds = SkyClouds::none;
};

struct RenderSettings {
  FogSettings fog;
  SkyMaterial sky;
  Color ambient{0.35f, 0.35f, 0.4f, 1};
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  // Every object of the scene, parents before children, in the order they were made.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  RenderSettings& render_settings() { return render_; }
  const RenderSettings& render_settings() const { return render_; }
  Engine& engine() const { return engine_; }
  // False while the scene is still being built in the background: nothing in it runs.
  bool live() const { return live_; }
  // The materials the scene's content shares; they go with the scene.
  MaterialLibrary& materials();
  // The generated meshes the scene's content shares by name; they go with the scene.
  MeshLibrary& meshes();
  // The particles its emitters have sent flying; they go with the scene.
  ParticleField& particles();

 private:
  friend class Engine;
  Engine& engine_;
  bool live_ = false;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  RenderSettings render_;
  std::unique_ptr<MaterialLibrary> materials_;  // made on first use
  std::unique_ptr<MeshLibrary> meshes_;         // made on first use
  std::unique_ptr<ParticleField> particles_;    // made on first use
};

// Handed to a scene's build function. Work registered with part() runs one piece per frame
// when the scene loads in the background, so the load's progress reflects real work.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
  Engine& engine() const { return engine_; }
  Scene& scene() const { return scene_; }
  RenderSettings& render_settings() const { return scene_.render_settings(); }
  MaterialLibrary& materials() const { return scene_.materials(); }
  MeshLibrary& meshes() const { return scene_.meshes(); }
  // A new object in the scene being built (under `parent` when given).
  GameObject& object(std::string name, GameObject* parent = nullptr);
  void part(std::function<void(SceneBuilder&)> work) { parts_.push_back(std::move(work)); }

 private:
  friend class Engine;
  Engine& engine_;
  Scene& scene_;
  std::vector<std::function<void(SceneBuilder&)>> parts_;
};

using SceneBuildFn = std::function<void(SceneBuilder&)>;
// Builds a template's object (and its children) under `parent` or at the scene's root.
using TemplateFn = std::function<GameObject&(Engine&, GameObject* parent)>;

// The named scenes and named object templates ("resources") of the game.
class SceneRegistry {
 public:
  static SceneRegistry& instance();
  bool add_scene(std::string name, SceneBuildFn fn);
  const SceneBuildFn* scene(std::string_view name) const;
  bool add_template(std::string name, TemplateFn fn);
  const TemplateFn* find_template(std::string_view name) const;
  std::vector<std::string> scene_names() const;
  std::vector<std::string> template_names() const;
  // The scene a launch starts in.
  void set_first_scene(std::string name) { first_ = std::move(name); }
  const std::string& first_scene() const { return first_; }

 private:
  std::map<std::string, SceneBuildFn, std::less<>> scenes_;
  std::map<std::string, TemplateFn, std::less<>> templates_;
  std::string first_;
};

}  // namespace pf

#define PF_CONCAT_(a, b) a##b
#define PF_CONCAT(a, b) PF_CONCAT_(a, b)
// Registers a scene build function from a scenes/ source file.
#define PF_SCENE(NAME, FN) \
  [[maybe_unused]] static const bool PF_CONCAT(pf_scene_, __LINE__) = ::pf::SceneRegistry::instance().add_scene(NAME, FN)
#define PF_TEMPLATE(NAME, FN) \
  [[maybe_unused]] static const bool PF_CONCAT(pf_template_, __LINE__) = ::pf::SceneRegistry::instance().add_template(NAME, FN)
