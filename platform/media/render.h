// What the window draws: cameras, mesh renderers with materials, lights, particle emitters,
// and the generated meshes and pictures that scenes make. Plain data; no drawing here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

template <class>
class ActiveList;

enum class CameraClear { sky, solid_color, depth_only };

class Camera : public Component {
 public:
  bool enabled = true;
  float field_of_view = 60;  // vertical, degrees
  float near_plane = 0.3f, far_plane = 1000;
  float depth = 0;                // lower draws first
  Rect viewport{0, 0, 1, 1};      // normalised, origin bottom left
  CameraClear clear = CameraClear::sky;
  Color background{0.19f, 0.3f, 0.47f, 1};
  bool orthographic = false;
  float orthographic_size = 5;
  // Touches only the window applies. They never move the camera's object or change the
  // field of view above, so what the game and its scripts read of the camera stays as it is.
  Vec3 shake{};           // an offset along the camera's own axes
  float wider_view = 0;   // degrees added to the field of view
  float speed_lines = 0;  // 0..1: how strongly streaks rush past the picture's edges
  std::string_view type_name() const override { return "Camera"; }
  void attached() override;
  void detaching() override;
};

// Where a world point shows on the reference screen (pixels of 1280 x 720, origin bottom
// left) through the camera the window draws last (the shown one of highest depth), as the
// window projects it; nothing when no camera is shown or the point is behind it.
std::optional<Vec2> screen_point(Engine& engine, Vec3 world);

struct Mesh {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  // Bumped by whoever changes the data, so the window uploads it again.
  uint64_t version = 1;
};

enum class PrimitiveMesh { none, box, sphere, capsule, cylinder, plane, quad };

struct Material {
  std::string name;
  Color color = Color::white();
  std::string main_texture;  // a texture name; empty: colour only
  bool unlit = false;
};

// Materials shared by a scene's renderers, so renderers of a kind draw together. A material is
// one name, colour and texture: asking for a known name in another colour makes another
// material. Each scene holds one (Scene::materials()) and it goes with the scene.
class MaterialLibrary {
 public:
  std::shared_ptr<Material> get(std::string_view name, Color color, std::string_view texture = {});
  size_t size() const { return materials_.size(); }

 private:
  std::vector<std::shared_ptr<Material>> materials_;
};

// Generated meshes a scene's content shares by name (the ground, a cone every tree uses): made
// once per scene on first use and freed with the scene, like its materials.
class MeshLibrary {
 public:
  std::shared_ptr<Mesh> get(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make);
  size_t size() const { return meshes_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
};

class MeshRenderer : public Component {
 public:
  bool enabled = true;
  PrimitiveMesh primitive = PrimitiveMesh::box;
  std::shared_ptr<Mesh> mesh;  // used when set, instead of the primitive
  std::shared_ptr<Material> material;
  std::string_view type_name() const override { return "MeshRenderer"; }
  void attached() override;
  void detaching() override;
  void became_active() override;
  bool shown() const { return enabled && object().active_in_hierarchy(); }

 private:
  template <class>
  friend class ActiveList;
  uint64_t active_order_ = 0;
  bool in_active_list_ = false;
};

enum class LightType { directional, point };

class Light : public Component {
 public:
  bool enabled = true;
  LightType type = LightType::directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  std::string_view type_name() const override { return "Light"; }
  void attached() override;
  void detaching() override;
};

// How a particle is drawn: a soft puff (dust, smoke, snow), a streak stretched along its
// flight (splinters), a spark (a streak white hot at its head) or a sparkle (a twinkle that
// adds light).
enum class ParticleLook { soft, streak, spark, sparkle };

// Particles are drawn as billboards; only the emitter's state is the game's business.
class ParticleEmitter : public Component {
 public:
  static constexpr int kMaxBurst = 2000;

  float rate = 20;       // per second
  float lifetime = 1.5f;
  float speed = 2;
  float size = 0.3f;
  float growth = 0;      // size added a second, for puffs that spread as they fade
  float spread = 0.5f;   // 0 straight along the object's up axis, 1 every direction
  Color color = Color::white();
  Vec3 gravity{0, -1, 0};
  ParticleLook look = ParticleLook::soft;
  std::string_view type_name() const override { return "ParticleEmitter"; }
  // `count` particles at once, at the next step, playing or not (sparks off a hit). Held
  // until the window steps the particles, at most kMaxBurst.
  void burst(int count) { burst_ = std::clamp(burst_ + std::max(count, 0), 0, kMaxBurst); }
  int pending_burst() const { return burst_; }
  int take_burst() { return std::exchange(burst_, 0); }
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  // Emitting now: playing and its object active in the scene.
  bool active() const { return playing_ && object().active_in_hierarchy(); }
  void attached() override;
  void detaching() override;

 private:
  bool playing_ = true;
  int burst_ = 0;
};

// Pictures made in code by the scenes, by name (sprites and textures).
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, first row at the top
  uint64_t version = 1;
};

// The engine holds one (Engine::textures()), so two engines never share pictures.
class TextureLibrary {
 public:
  void add(std::string name, std::shared_ptr<Texture> t) { textures_[std::move(name)] = std::move(t); }
  // Adds a picture under `prefix` and a number this library has not handed out before
  // ("crosspromo/3"), for pictures that arrive at run time; returns the name.
  std::string add_numbered(std::string_view prefix, std::shared_ptr<Texture> t) {
    std::string name = std::string(prefix) + std::to_string(++numbered_);
    add(name, std::move(t));
    return name;
  }
  std::shared_ptr<Texture> find(std::string_view name) const;
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& all() const { return textures_; }

 private:
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  int numbered_ = 0;
};

// Meshes for the primitives, shared by the window and by scenes that build on them.
std::shared_ptr<const Mesh> primitive_mesh(PrimitiveMesh kind);

}  // namespace pf
