// Draws the loaded scene through its cameras: meshes (instanced by mesh and material kind),
// one directional light with the scene's ambient colour, linear fog, the sky, and particle
// billboards that are simulated here from the emitters' settings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "desktop/gpu.h"
#include "desktop/letterbox.h"
#include "desktop/primitive_lod.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace pf {
class Engine;
struct SkyMaterial;
}

namespace desk {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // `counter` (the renderer's, reset each frame) counts the draws this issues.
  std::string init(DrawCounter& counter);
  // Every enabled camera by depth into the picture rectangle (GL pixels, origin bottom left).
  // `dt` advances the particles (0 redraws the same moment).
  void draw(pf::Engine& engine, const Letterbox& picture, int window_h, float dt, TextureCache& textures);

  size_t live_particles() const;

 private:
  DrawCounter* counter_ = nullptr;
  struct GpuMesh {
    std::weak_ptr<const pf::Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;  // of one copy
    int copies = 1;           // of the mesh in the buffers, for batching small ones
    uint64_t version = 0;
    pf::Vec3 centre;  // bounding sphere, in the mesh's own space
    float radius = 0;
  };
  // Renderers that share a mesh (all detail levels of a primitive) and a material kind.
  struct BucketKey {
    pf::PrimitiveMesh kind;  // none: a generated mesh
    const pf::Mesh* mesh;    // the generated one
    GLuint texture;  // 0: colour only
    bool unlit, transparent, cull;
    friend bool operator<(const BucketKey& a, const BucketKey& b) {
      return std::tie(a.transparent, a.kind, a.mesh, a.texture, a.unlit, a.cull) <
             std::tie(b.transparent, b.kind, b.mesh, b.texture, b.unlit, b.cull);
    }
  };
  struct Item {
    float model[16];
    pf::Color color;
    pf::Vec3 centre;  // world bounding sphere
    float radius;
    float detail_radius;  // of the curved part, for choosing the level of detail
  };
  struct Bucket {
    BucketKey key;
    GpuMesh* levels[kDetailLevels] = {};  // by detail; a generated mesh fills every slot with itself
    std::vector<Item> items;
  };
  // One instanced draw: a bucket's visible renderers at one detail level.
  struct Group {
    const Bucket* bucket;
    GpuMesh* gpu;
    size_t first = 0, count = 0;  // in instances_
  };
  GpuMesh* upload(const std::shared_ptr<const pf::Mesh>& mesh);
  void collect_buckets(pf::Engine& engine, TextureCache& textures);
  // Culls against the camera's frustum, picks detail levels, puts opaque draws and their
  // renderers nearest first and uploads the instances.
  void build_groups(const pf::Mat4& view_proj, float pixel_scale);
  void simulate_particles(pf::Engine& engine, float dt);
  void draw_sky(const pf::SkyMaterial& sky, const pf::Camera& cam, float aspect);
  void set_fog(const Program& p) const;
  void draw_meshes(const float* view_proj, pf::Vec3 eye, bool transparent);
  void point_particles(size_t first);
  void draw_particles(const float* view_proj, pf::Vec3 eye, pf::Vec3 right, pf::Vec3 up);
  void draw_speed_lines(float strength);

  Program mesh_prog_[2];  // without and with a picture
  Program sky_prog_, particle_prog_, speed_lines_prog_;
  GLuint instance_tex_ = 0, empty_vao_ = 0;
  GLuint cloud_tex_ = 0;   // the sky's cloud noise
  GLuint particle_vao_ = 0, particle_vbo_ = 0;
  std::map<const pf::Mesh*, GpuMesh> meshes_;
  std::vector<float> instances_;  // 16 floats each: the world matrix's top three rows, the colour
  std::vector<Bucket> buckets_;
  std::vector<Group> groups_;
  std::vector<float> particle_data_;  // 12 floats each: position, size, colour, velocity, look
  std::vector<float> added_particles_;  // this frame's that add light, before they join the rest
  size_t blended_particles_ = 0;        // the first ones of particle_data_, drawn blended
  float clock_ = 0;                     // seconds the window has drawn, for the speed lines and the clouds' drift
  unsigned frames_ = 0;

  // The scene's light and render settings for this frame.
  pf::Vec3 light_dir_{0, -1, 0};
  pf::Color light_color_{0, 0, 0, 1};
  pf::Color ambient_{};
  bool fog_on_ = false;
  pf::Color fog_color_{};
  float fog_start_ = 0, fog_end_ = 1;
};

}  // namespace desk
