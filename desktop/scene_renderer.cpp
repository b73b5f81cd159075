// The GL side of the scene renderer (scene_renderer.h).
//
// Sections (search for the name in brackets):
//   [PROGRAMS]   the GL programs: meshes, sky, particles
//   [MESHES]     uploading meshes, the renderer set-up and teardown
//   [BUCKETS]    renderers sorted by mesh, material kind and detail
//   [GROUPS]     per camera: what it sees, at which detail, as instance data
//   [PARTICLES]  simulating the emitters
//   [DRAW]       the sky, meshes, particles; a whole picture
#include "desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "desktop/primitive_lod.h"
#include "platform/core/engine.h"
#include "platform/media/particles.h"
#include "platform/media/render.h"
#include "platform/core/scene.h"

namespace desk {

namespace {

constexpr int kInstanceFloats = 16;  // four RGBA texels
constexpr int kInstanceTexWidth = 1024;  // texels; a renderer never straddles two rows
constexpr size_t kBatchVertices = 256;   // a mesh copy is repeated up to about this many vertices
constexpr int kParticleFloats = 12;
constexpr int kSpeedLines = 48;  // streaks round the picture's edge

// Attribute slots shared by the mesh program and every mesh's vertex array.
enum : GLuint { kPos = 0, kNormal = 1, kUv = 2, kCopy = 3 };

// [PROGRAMS]

// Renderers are drawn by instancing with their matrices and colours in a float texture, and
// small meshes are stored as several copies in one vertex buffer, so one instance of the
// draw stands for several renderers: software GL pays per instance, and batching a dozen
// tiny meshes into one instance cuts that cost without changing what is drawn.
//
// Lighting and fog are worked out per vertex: fewer interpolated values keep the
// per-triangle cost down (software GL sets up every varying of every triangle), and diffuse
// light with linear fog looks the same either way on meshes of this density. Materials
// without a picture get a program of their own that needs one varying and no texture read.
const char* const kMeshVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_copy;
uniform highp sampler2D u_instances;
uniform int u_first;   // this draw's first renderer in the instance texture
uniform int u_count;   // and how many it draws
uniform int u_copies;  // copies of the mesh in its vertex buffer
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform float u_unlit;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform float u_fog_on;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
#ifdef TEXTURED
out vec4 v_color;   // lit colour and alpha
out vec3 v_uv_fog;  // uv, then how much of the surface shows through the fog
#else
out vec4 v_color;   // the final colour, fog included
#endif
void main() {
  int k = gl_InstanceID * u_copies + int(a_copy);
  if (k >= u_count) {
    // A copy past the last renderer: every corner at one point outside the view.
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    v_color = vec4(0.0);
#ifdef TEXTURED
    v_uv_fog = vec3(0.0);
#endif
    return;
  }
  // Four texels a renderer: the rows of its world matrix, then its colour.
  int texel = (u_first + k) * 4;
  ivec2 at = ivec2(texel % 1024, texel / 1024);
  vec4 r0 = texelFetch(u_instances, at, 0);
  vec4 r1 = texelFetch(u_instances, at + ivec2(1, 0), 0);
  vec4 r2 = texelFetch(u_instances, at + ivec2(2, 0), 0);
  vec4 color = texelFetch(u_instances, at + ivec2(3, 0), 0);
  vec4 p = vec4(a_pos, 1.0);
  vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
  vec3 lit = color.rgb;
  if (u_unlit < 0.5) {
    mat3 m = mat3(r0.x, r1.x, r2.x, r0.y, r1.y, r2.y, r0.z, r1.z, r2.z);
    // For rotation times scale, dividing by each axis' squared scale is the inverse transpose.
    vec3 inv_sq = vec3(1.0 / max(dot(m[0], m[0]), 1e-12),
                       1.0 / max(dot(m[1], m[1]), 1e-12),
                       1.0 / max(dot(m[2], m[2]), 1e-12));
    vec3 n = normalize(m * (a_normal * inv_sq));
    lit *= u_ambient + u_light_color * max(dot(n, -u_light_dir), 0.0);
  }
  float fog = 1.0;
  if (u_fog_on > 0.5) {
    float dist = distance(world, u_eye);
    fog = clamp((u_fog_range.y - dist) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
  }
#ifdef TEXTURED
  v_color = vec4(lit, color.a);
  v_uv_fog = vec3(a_uv, fog);
#else
  v_color = vec4(mix(u_fog_color, lit, fog), color.a);
#endif
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

const char* const kMeshFs = R"(
in vec4 v_color;
#ifdef TEXTURED
in vec3 v_uv_fog;
uniform sampler2D u_tex;
uniform vec3 u_fog_color;
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
  vec4 c = texture(u_tex, v_uv_fog.xy) * v_color;
  o_color = vec4(mix(u_fog_color, c.rgb, v_uv_fog.z), c.a);
#else
  o_color = v_color;
#endif
}
)";

// Particles: the scene's linear fog, per fragment (they are few and flat).
const char* const kFogFs = R"(
uniform float u_fog_on;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
vec3 apply_fog(vec3 c, float dist) {
  if (u_fog_on < 0.5) return c;
  float f = clamp((u_fog_range.y - dist) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
  return mix(u_fog_color, c, f);
}
)";

// A grid over the viewport, made from the vertex index; no vertex data needed. It lies on the
// far plane and is drawn after the opaque meshes with the depth test on, so only the pixels
// they left empty are filled: the picture is the same as a sky drawn first, without paying for
// the sky under the ground and the scenery (software GL pays for every pixel of every
// triangle). For the same reason the sky's colour is worked out at the grid's corners, from
// each corner's view ray, and only blended across a cell: the sky is soft everywhere, and a
// pixel of it costs no more than a plain gradient.
//
// The ray is the camera's forward plus its right and up spans, so the sky is fixed to the
// world: the horizon stays level as the camera pitches, and the clouds pass as it turns. The
// gradient rises from the horizon colour to the zenith's, staying light low down; the sun's
// side of the horizon glows warm. Clouds lie on a flat layer overhead, read from a tiling noise
// picture drifting with the wind; `u_cover` is how much of the layer is cloud. With fog on, the
// lowest band melts into the fog colour, so distant scenery and the sky meet without a seam.
constexpr int kSkyColumns = 40, kSkyRows = 24;  // cells of about 32 x 30 pixels in the window
const char* const kSkyVs = R"(
uniform vec3 u_ray_x;
uniform vec3 u_ray_y;
uniform vec3 u_ray_z;
uniform vec3 u_top;
uniform vec3 u_bottom;
uniform vec3 u_sun_dir;    // towards the sun
uniform vec3 u_sun_color;  // its glow; dark skies get little
uniform float u_cover;     // 0: no clouds
uniform vec2 u_drift;
uniform float u_fog_on;
uniform vec3 u_fog_color;
uniform sampler2D u_clouds;
out vec3 v_color;
void main() {
  // Two triangles a cell, six corners, in order.
  int cell = gl_VertexID / 6, corner = gl_VertexID - cell * 6;
  int cx = cell - (cell / SKY_COLUMNS) * SKY_COLUMNS + ((corner == 1 || corner == 4 || corner == 5) ? 1 : 0);
  int cy = cell / SKY_COLUMNS + ((corner == 2 || corner == 3 || corner == 5) ? 1 : 0);
  vec2 p = vec2(float(cx) / float(SKY_COLUMNS), float(cy) / float(SKY_ROWS)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);

  vec3 d = normalize(u_ray_z + u_ray_x * p.x + u_ray_y * p.y);
  float up = clamp(d.y, 0.0, 1.0);
  // Most of the change is over the lowest forty degrees, where a race camera looks.
  float rise = 1.0 - min(up * 2.5, 1.0);
  vec3 c = mix(u_bottom, u_top, 1.0 - rise * rise);
  float sun = max(dot(d, u_sun_dir), 0.0);
  c += u_sun_color * (0.16 * pow(sun, 8.0) * rise * rise + 0.3 * pow(sun, 128.0));
  if (u_cover > 0.0 && d.y > 0.0) {
    vec2 at = d.xz / (d.y + 0.12);
    // A blurred level of the picture: a corner every few dozen pixels must not flicker.
    float n = textureLod(u_clouds, at * 0.11 + u_drift, 1.5).r;
    n = (n - 0.5) * 2.2 + 0.5;  // the noise keeps near its middle: spread it over the cover's range
    float cut = 1.0 - u_cover;
    float cloud = smoothstep(cut, cut + 0.25, n) * smoothstep(0.0, 0.07, d.y);
    // Lit from above and on the sun's side, greyer underneath where thick.
    vec3 lit = mix(vec3(1.0), u_bottom, 0.25) + u_sun_color * 0.12 * sun;
    vec3 shade = mix(lit, u_top, 0.35) * 0.92;
    vec3 cc = mix(lit, shade, smoothstep(cut + 0.1, cut + 0.5, n));
    c = mix(c, cc, cloud * 0.92);
  }
  if (u_fog_on > 0.5) c = mix(u_fog_color, c, smoothstep(0.0, 0.06, d.y));
  v_color = min(c, vec3(1.0));
}
)";

const char* const kSkyFs = R"(
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// Each particle is a quad facing the camera; streaks and sparks are stretched along their
// flight as it shows on the screen, by how far they go in a few hundredths of a second.
const char* const kParticleVs = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_vel_look;
uniform mat4 u_view_proj;
uniform vec3 u_eye;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
out float v_dist;
flat out int v_look;
void main() {
  int look = int(i_vel_look.w + 0.5);
  vec3 across = u_right, along = u_up;
  float width = i_pos_size.w, extent = i_pos_size.w;
  if (look == 1 || look == 2) {
    vec3 to_eye = normalize(u_eye - i_pos_size.xyz);
    vec3 v = i_vel_look.xyz - to_eye * dot(i_vel_look.xyz, to_eye);
    float speed = length(v);
    if (speed > 1e-3) {
      along = v / speed;
      across = normalize(cross(along, to_eye));
      width = i_pos_size.w * 0.5;
      extent = i_pos_size.w + speed * 0.05;
    }
  }
  vec3 world = i_pos_size.xyz + across * (a_corner.x * width) + along * (a_corner.y * extent);
  v_corner = a_corner * 2.0;
  v_color = i_color;
  v_dist = distance(world, u_eye);
  v_look = look;
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Soft puffs fade to nothing at their rim (no edge to read as a bubble); streaks taper to a
// tail, and sparks burn white at their head, so they show against bright daylight ground;
// sparkles are drawn with added light, a glow with four rays.
const char* const kParticleFs = R"(
in vec2 v_corner;
in vec4 v_color;
in float v_dist;
flat in int v_look;
out vec4 o_color;
void main() {
  vec2 c = v_corner;
  float a;
  vec3 rgb = v_color.rgb;
  if (v_look == 0) {
    float f = clamp(1.0 - dot(c, c), 0.0, 1.0);
    a = f * f;
  } else if (v_look == 3) {
    float r2 = dot(c, c);
    float glow = exp(-6.0 * r2);
    float rays = max(0.0, 1.0 - abs(c.x * c.y) * 24.0) * clamp(1.0 - r2, 0.0, 1.0);
    a = clamp(glow + rays * 0.6, 0.0, 1.0);
    rgb = mix(rgb, vec3(1.0), glow * 0.6);
  } else {
    float head = clamp(0.5 + 0.5 * c.y, 0.0, 1.0);
    a = clamp(1.0 - c.x * c.x, 0.0, 1.0) * head * head;
    // A spark: white hot at its head, its own colour down the tail.
    if (v_look == 2) rgb = mix(rgb, vec3(1.0, 0.97, 0.8), head * head * 0.7);
  }
  o_color = vec4(apply_fog(rgb, v_dist), v_color.a * a);
}
)";

// Speed lines: thin wedges from near the picture's edge outwards, each on its own beat so
// they rush past; made from the vertex number alone (no vertex data).
const char* const kSpeedLinesVs = R"(
uniform float u_time;
uniform float u_strength;
out float v_alpha;
float hash(float n) { return fract(sin(n * 12.9898) * 43758.5453); }
void main() {
  int line = gl_VertexID / 3, corner = gl_VertexID % 3;
  float n = float(line);
  float angle = (n + hash(n + 0.5)) * 6.2831853 / float(LINES);
  float beat = fract(hash(n + 7.1) + u_time * (1.6 + hash(n + 3.3)));
  float inner = mix(0.62, 0.95, beat);
  float outer = inner + 0.35 + 0.4 * hash(n + 9.7);
  float width = 0.004 + 0.006 * hash(n + 1.9);
  vec2 dir = vec2(cos(angle), sin(angle));
  vec2 side = vec2(-dir.y, dir.x);
  // In the picture's own proportions: an oval ring just inside its edge, out past its corners.
  vec2 p = corner == 0 ? dir * inner : dir * outer + side * (corner == 1 ? width : -width) * outer;
  v_alpha = corner == 0 ? 0.0 : u_strength * (0.25 + 0.35 * hash(n + 5.3)) * (1.0 - beat * 0.5);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSpeedLinesFs = R"(
in float v_alpha;
out vec4 o_color;
void main() { o_color = vec4(1.0, 1.0, 1.0, v_alpha); }
)";

// The clouds' picture: soft value noise of five octaves in its red channel, tiling so the cloud
// layer repeats without an edge.
constexpr int kCloudNoiseSize = 128;

std::vector<uint8_t> cloud_noise(int size) {
  auto lattice = [](int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  // One octave: `cells` across the picture, smoothly blended, wrapping at its edge.
  auto octave = [&](float x, float y, int cells, uint32_t seed) {
    const float fx = x * static_cast<float>(cells), fy = y * static_cast<float>(cells);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = s(fx - static_cast<float>(x0)), ty = s(fy - static_cast<float>(y0));
    const int x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
    const float a = lattice(x0, y0, seed), b = lattice(x1, y0, seed), c = lattice(x0, y1, seed), d = lattice(x1, y1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
  };
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      float n = 0, weight = 0.5f, total = 0;
      for (int k = 0, cells = 4; k < 5; ++k, cells *= 2, weight *= 0.5f) {
        n += weight * octave(u, v, cells, static_cast<uint32_t>(7 + k));
        total += weight;
      }
      p[0] = static_cast<uint8_t>(std::lround(255 * n / total));
      p[3] = 255;
    }
  return px;
}

// How much of the sky's cloud layer is cloud.
float cloud_cover(pf::SkyClouds c) {
  switch (c) {
    case pf::SkyClouds::none: return 0;
    case pf::SkyClouds::clear: return 0.2f;
    case pf::SkyClouds::scattered: return 0.42f;
    case pf::SkyClouds::overcast: return 0.78f;
  }
  return 0;
}

void set_vec3(GLint loc, pf::Vec3 v) { gl::Uniform3f(loc, v.x, v.y, v.z); }
void set_rgb(GLint loc, const pf::Color& c) { gl::Uniform3f(loc, c.r, c.g, c.b); }

float det3(const pf::Mat4& m) {
  const float* a = m.m;
  return a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) + a[8] * (a[1] * a[6] - a[5] * a[2]);
}

// Vertex attribute offsets are passed as pointers by the GL's own convention.
const void* attrib_offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// [MESHES]

SceneRenderer::~SceneRenderer() {
  for (auto& [k, m] : meshes_) {
    gl::DeleteVertexArrays(1, &m.vao);
    gl::DeleteBuffers(1, &m.vbo);
    gl::DeleteBuffers(1, &m.ibo);
  }
  gl::DeleteTextures(1, &instance_tex_);
  gl::DeleteTextures(1, &cloud_tex_);
  gl::DeleteBuffers(1, &particle_vbo_);
  gl::DeleteVertexArrays(1, &empty_vao_);
  gl::DeleteVertexArrays(1, &particle_vao_);
}

std::string SceneRenderer::init(DrawCounter& counter) {
  counter_ = &counter;
  std::string fog = kFogFs;
  if (auto e = mesh_prog_[0].build(kMeshVs, kMeshFs); !e.empty()) return e;
  if (auto e = mesh_prog_[1].build(kMeshVs, kMeshFs, "#define TEXTURED 1\n"); !e.empty()) return e;
  const std::string grid =
      "#define SKY_COLUMNS " + std::to_string(kSkyColumns) + "\n#define SKY_ROWS " + std::to_string(kSkyRows) + "\n";
  if (auto e = sky_prog_.build(kSkyVs, kSkyFs, grid); !e.empty()) return e;
  if (auto e = particle_prog_.build(kParticleVs, fog + kParticleFs); !e.empty()) return e;
  const std::string lines = "#define LINES " + std::to_string(kSpeedLines) + "\n";
  if (auto e = speed_lines_prog_.build(kSpeedLinesVs, kSpeedLinesFs, lines); !e.empty()) return e;
  gl::GenTextures(1, &instance_tex_);
  gl::BindTexture(GL_TEXTURE_2D, instance_tex_);
  // Float textures cannot be filtered on phones; the shader reads exact texels anyway.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::GenVertexArrays(1, &empty_vao_);
  gl::GenTextures(1, &cloud_tex_);
  const std::vector<uint8_t> clouds = cloud_noise(kCloudNoiseSize);
  upload_rgba(cloud_tex_, kCloudNoiseSize, kCloudNoiseSize, clouds.data(), true);

  // Particles: a unit quad of corners plus per-particle data.
  const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
  GLuint corner_vbo = 0;
  gl::GenVertexArrays(1, &particle_vao_);
  gl::BindVertexArray(particle_vao_);
  gl::GenBuffers(1, &corner_vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, corner_vbo);
  gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl::GenBuffers(1, &particle_vbo_);
  for (GLuint a = 1; a <= 3; ++a) {
    gl::EnableVertexAttribArray(a);
    gl::VertexAttribDivisor(a, 1);
  }
  point_particles(0);
  gl::BindVertexArray(0);
  // The vertex array keeps the corner buffer alive.
  gl::DeleteBuffers(1, &corner_vbo);
  return {};
}

SceneRenderer::GpuMesh* SceneRenderer::upload(const std::shared_ptr<const pf::Mesh>& mesh) {
  if (!mesh || mesh->positions.empty()) return nullptr;
  GpuMesh& g = meshes_[mesh.get()];
  if (g.source.lock() != mesh) {
    g.source = mesh;
    g.version = 0;
  }
  if (g.vao && g.version == mesh->version) return g.index_count > 0 ? &g : nullptr;

  const pf::Mesh& m = *mesh;
  const size_t n = m.positions.size();
  std::vector<uint32_t> indices = m.indices;
  if (indices.empty())  // a bare triangle list
    for (uint32_t i = 0; i + 2 < n; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
  std::erase_if(indices, [&](uint32_t i) { return i >= n; });
  indices.resize(indices.size() / 3 * 3);

  // Generated meshes may leave normals out: face normals, summed at shared corners.
  std::vector<pf::Vec3> normals = m.normals;
  if (normals.size() != n) {
    normals.assign(n, {});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      pf::Vec3 a = m.positions[indices[i]], b = m.positions[indices[i + 1]], c = m.positions[indices[i + 2]];
      pf::Vec3 f = cross(b - a, c - a);
      for (int k = 0; k < 3; ++k) normals[indices[i + static_cast<size_t>(k)]] += f;
    }
    for (auto& v : normals) v = v.normalized();
  }
  const size_t copies = std::clamp<size_t>(kBatchVertices / n, 1, 64);
  std::vector<float> verts;
  verts.reserve(n * 9 * copies);
  std::vector<uint32_t> all_indices;
  all_indices.reserve(indices.size() * copies);
  for (size_t c = 0; c < copies; ++c) {
    for (size_t i = 0; i < n; ++i) {
      pf::Vec2 uv = i < m.uvs.size() ? m.uvs[i] : pf::Vec2{};
      verts.insert(verts.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, normals[i].x, normals[i].y,
                                 normals[i].z, uv.x, uv.y, static_cast<float>(c)});
    }
    for (uint32_t i : indices) all_indices.push_back(i + static_cast<uint32_t>(c * n));
  }

  if (!g.vao) {
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ibo);
  }
  gl::BindVertexArray(g.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
  const GLsizei stride = 9 * sizeof(float);
  gl::EnableVertexAttribArray(kPos);
  gl::VertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl::EnableVertexAttribArray(kNormal);
  gl::VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, attrib_offset(3 * sizeof(float)));
  gl::EnableVertexAttribArray(kUv);
  gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, attrib_offset(6 * sizeof(float)));
  gl::EnableVertexAttribArray(kCopy);
  gl::VertexAttribPointer(kCopy, 1, GL_FLOAT, GL_FALSE, stride, attrib_offset(8 * sizeof(float)));
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all_indices.size() * sizeof(uint32_t)),
                 all_indices.data(), GL_STATIC_DRAW);
  gl::BindVertexArray(0);
  g.index_count = static_cast<GLsizei>(indices.size());
  g.copies = static_cast<int>(copies);
  g.version = m.version;
  pf::Vec3 lo = m.positions[0], hi = m.positions[0];
  for (const pf::Vec3& p : m.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  g.centre = (lo + hi) * 0.5f;
  g.radius = 0;
  for (const pf::Vec3& p : m.positions) g.radius = std::max(g.radius, distance(p, g.centre));
  return g.index_count > 0 ? &g : nullptr;
}

// [BUCKETS]

void SceneRenderer::collect_buckets(pf::Engine& engine, TextureCache& textures) {
  for (Bucket& b : buckets_) b.items.clear();
  std::map<BucketKey, size_t> index;
  for (size_t i = 0; i < buckets_.size(); ++i) index[buckets_[i].key] = i;
  std::vector<bool> used(buckets_.size(), false);

  for (pf::MeshRenderer* r : engine.active_renderers().items()) {
    if (!r->alive() || !r->shown()) continue;
    const bool generated = r->mesh != nullptr;
    GpuMesh* base = generated ? upload(r->mesh) : upload(pf::primitive_mesh(r->primitive));
    if (!base) continue;
    static const pf::Material kDefault;
    const pf::Material& mat = r->material ? *r->material : kDefault;
    pf::Mat4 model = r->object().transform().world_matrix();
    // Primitives wind their front faces one known way; generated meshes may not, and a
    // mirrored transform turns any winding around, so those draw both sides.
    bool cull = !generated && det3(model) > 0;
    BucketKey key{generated ? pf::PrimitiveMesh::none : r->primitive, generated ? r->mesh.get() : nullptr,
                  mat.main_texture.empty() ? 0 : textures.get(mat.main_texture), mat.unlit, mat.color.a < 0.999f,
                  cull};
    auto [it, fresh] = index.try_emplace(key, buckets_.size());
    if (fresh) {
      Bucket b;
      b.key = key;
      for (int l = 0; l < kDetailLevels; ++l)
        b.levels[l] = generated ? base : upload(pf::primitive_mesh_lod(r->primitive, l));
      buckets_.push_back(std::move(b));
      used.push_back(false);
    }
    Bucket& bucket = buckets_[it->second];
    if (generated) std::fill(std::begin(bucket.levels), std::end(bucket.levels), base);
    used[it->second] = true;

    Item item;
    std::copy_n(model.m, 16, item.model);
    item.color = mat.color;
    const float* m = model.m;
    float sx = m[0] * m[0] + m[1] * m[1] + m[2] * m[2], sy = m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
          sz = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
    const float max_scale = std::sqrt(std::max({sx, sy, sz}));
    item.centre = model.transform_point(base->centre);
    item.radius = base->radius * max_scale;
    // Detail follows how tightly the surface curves: the round primitives all have a
    // radius of 0.5 across, however long they are.
    item.detail_radius = generated ? item.radius : 0.5f * max_scale;
    bucket.items.push_back(item);
  }
  // Buckets nobody used this frame go; now and then so do the GPU copies of meshes the
  // scenes have let go of (no bucket can point at one: nothing renders it any more).
  for (size_t i = buckets_.size(); i-- > 0;)
    if (!used[i]) buckets_.erase(buckets_.begin() + static_cast<std::ptrdiff_t>(i));
  if (++frames_ % 120 == 0)
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.source.expired()) {
        gl::DeleteVertexArrays(1, &it->second.vao);
        gl::DeleteBuffers(1, &it->second.vbo);
        gl::DeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
}

// [GROUPS]

void SceneRenderer::build_groups(const pf::Mat4& vp, float pixel_scale) {
  // Frustum planes straight from the matrix: row 3 plus or minus rows 0, 1, 2.
  const float* m = vp.m;
  auto row = [&](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
  std::array<float, 4> planes[6];
  const auto r3 = row(3);
  for (int r = 0; r < 3; ++r) {
    auto rr = row(r);
    for (int k = 0; k < 4; ++k) {
      planes[r * 2][static_cast<size_t>(k)] = r3[static_cast<size_t>(k)] + rr[static_cast<size_t>(k)];
      planes[r * 2 + 1][static_cast<size_t>(k)] = r3[static_cast<size_t>(k)] - rr[static_cast<size_t>(k)];
    }
  }
  for (auto& p : planes) {
    float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (len > 0)
      for (float& v : p) v /= len;
  }

  instances_.clear();
  groups_.clear();
  struct Seen {
    const Item* item;
    float depth;  // along the view axis
  };
  std::vector<Seen> by_level[kDetailLevels];
  std::vector<float> nearest;  // of each group
  for (const Bucket& b : buckets_) {
    for (auto& v : by_level) v.clear();
    for (const Item& it : b.items) {
      bool outside = false;
      for (const auto& p : planes)
        if (p[0] * it.centre.x + p[1] * it.centre.y + p[2] * it.centre.z + p[3] < -it.radius) {
          outside = true;
          break;
        }
      if (outside) continue;
      // Clip w is the distance along the view axis (1 for orthographic cameras).
      float w = r3[0] * it.centre.x + r3[1] * it.centre.y + r3[2] * it.centre.z + r3[3];
      int level = w > it.radius ? detail_level(it.detail_radius * pixel_scale / w) : 0;
      by_level[level].push_back({&it, w});
    }
    for (int l = 0; l < kDetailLevels; ++l) {
      std::vector<Seen>& seen = by_level[l];
      if (seen.empty() || !b.levels[l]) continue;
      // Opaque surfaces nearest first, so the depth test turns away what lies behind them
      // before it is shaded.
      if (!b.key.transparent)
        std::stable_sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) { return x.depth < y.depth; });
      Group g{&b, b.levels[l], instances_.size() / kInstanceFloats, seen.size()};
      nearest.push_back(seen.front().depth);
      for (const Seen& s : seen) {
        const float* mm = s.item->model;
        // Rows of the affine part: the matrix is column-major.
        instances_.insert(instances_.end(), {mm[0], mm[4], mm[8], mm[12], mm[1], mm[5], mm[9], mm[13], mm[2], mm[6],
                                             mm[10], mm[14], s.item->color.r, s.item->color.g, s.item->color.b,
                                             s.item->color.a});
      }
      groups_.push_back(g);
    }
  }
  // And the opaque draws by their nearest renderer (transparent ones keep their order).
  std::vector<size_t> order(groups_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    const bool tx = groups_[x].bucket->key.transparent, ty = groups_[y].bucket->key.transparent;
    if (tx || ty) return !tx && ty;
    return nearest[x] < nearest[y];
  });
  std::vector<Group> sorted;
  sorted.reserve(groups_.size());
  for (size_t i : order) sorted.push_back(groups_[i]);
  groups_ = std::move(sorted);
  if (instances_.empty()) return;
  const size_t per_row = kInstanceTexWidth * 4;  // floats
  const size_t rows = (instances_.size() + per_row - 1) / per_row;
  instances_.resize(rows * per_row, 0.0f);
  gl::BindTexture(GL_TEXTURE_2D, instance_tex_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceTexWidth, static_cast<GLsizei>(rows), 0, GL_RGBA, GL_FLOAT,
                 instances_.data());
}

// [PARTICLES]

namespace {

bool adds_light(pf::ParticleLook look) { return look == pf::ParticleLook::sparkle; }

}  // namespace

void SceneRenderer::simulate_particles(pf::Engine& engine, float dt) {
  // Each loaded scene's own particles: what an unloaded scene gave off went with it. Those
  // blended over the picture first, then those that add light: two draws.
  particle_data_.clear();
  std::vector<float>& added = added_particles_;
  added.clear();
  for (pf::Scene* scene : engine.loaded_scenes()) {
    if (!scene) continue;
    pf::ParticleField& field = scene->particles();
    field.step(dt);
    field.each([&](const pf::Particle& p) {
      float fade = 1 - p.age / p.life;
      std::vector<float>& out = adds_light(p.look) ? added : particle_data_;
      out.insert(out.end(), {p.pos.x, p.pos.y, p.pos.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a * fade,
                             p.vel.x, p.vel.y, p.vel.z, static_cast<float>(p.look)});
    });
  }
  blended_particles_ = particle_data_.size() / kParticleFloats;
  particle_data_.insert(particle_data_.end(), added.begin(), added.end());
  if (!particle_data_.empty()) {
    gl::BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_data_.size() * sizeof(float)),
                   particle_data_.data(), GL_STREAM_DRAW);
  }
}

// Points the particle vertex array's per-particle attributes at the buffer from particle `first`
// on (the buffer bound, and the vertex array too).
void SceneRenderer::point_particles(size_t first) {
  gl::BindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  const GLsizei stride = kParticleFloats * sizeof(float);
  const size_t base = first * kParticleFloats * sizeof(float);
  gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, attrib_offset(base));
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, attrib_offset(base + 4 * sizeof(float)));
  gl::VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, attrib_offset(base + 8 * sizeof(float)));
}

size_t SceneRenderer::live_particles() const { return particle_data_.size() / kParticleFloats; }

// [DRAW]

void SceneRenderer::draw_sky(const pf::SkyMaterial& sky, const pf::Camera& cam, float aspect) {
  // Behind everything: where the depth buffer is still clear.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  sky_prog_.use();
  // The corners' rays; a flat camera sees the sky as a perspective one of the usual angle would.
  const pf::Quat rot = cam.object().transform().rotation();
  const float tan_y = std::tan(0.5f * (cam.orthographic ? 60.0f : cam.field_of_view) * pf::kDeg2Rad);
  set_vec3(sky_prog_.uniform("u_ray_x"), rot * pf::Vec3::right() * (tan_y * aspect));
  set_vec3(sky_prog_.uniform("u_ray_y"), rot * pf::Vec3::up() * tan_y);
  set_vec3(sky_prog_.uniform("u_ray_z"), rot * pf::Vec3::forward());
  set_rgb(sky_prog_.uniform("u_top"), sky.top);
  set_rgb(sky_prog_.uniform("u_bottom"), sky.gradient ? sky.bottom : sky.top);
  // The sun glows as bright as the sky around it lets it: a night sky keeps only a faint halo.
  const float day = std::clamp(3 * (0.3f * sky.top.r + 0.59f * sky.top.g + 0.11f * sky.top.b), 0.0f, 1.0f);
  set_vec3(sky_prog_.uniform("u_sun_dir"), -light_dir_);
  set_rgb(sky_prog_.uniform("u_sun_color"),
          {std::min(light_color_.r, 1.0f) * day, std::min(light_color_.g, 1.0f) * day, std::min(light_color_.b, 1.0f) * day, 1});
  gl::Uniform1f(sky_prog_.uniform("u_cover"), cloud_cover(sky.clouds));
  // The layer drifts slowly with the wind, in the window's own time.
  gl::Uniform2f(sky_prog_.uniform("u_drift"), clock_ * 0.0021f, clock_ * 0.0008f);
  gl::Uniform1f(sky_prog_.uniform("u_fog_on"), fog_on_ ? 1.0f : 0.0f);
  set_rgb(sky_prog_.uniform("u_fog_color"), fog_color_);
  gl::Uniform1i(sky_prog_.uniform("u_clouds"), 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, cloud_tex_);
  gl::BindVertexArray(empty_vao_);
  gl::DrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
  ++counter_->draw_calls;
}

// Fog uniforms, shared by the mesh and particle programs.
void SceneRenderer::set_fog(const Program& p) const {
  gl::Uniform1f(p.uniform("u_fog_on"), fog_on_ ? 1.0f : 0.0f);
  set_rgb(p.uniform("u_fog_color"), fog_color_);
  gl::Uniform2f(p.uniform("u_fog_range"), fog_start_, fog_end_);
}

void SceneRenderer::draw_meshes(const float* view_proj, pf::Vec3 eye, bool transparent) {
  GLint unlit_loc[2], first_loc[2], count_loc[2], copies_loc[2];
  for (int i = 0; i < 2; ++i) {
    const Program& p = mesh_prog_[i];
    p.use();
    gl::UniformMatrix4fv(p.uniform("u_view_proj"), 1, GL_FALSE, view_proj);
    set_vec3(p.uniform("u_eye"), eye);
    set_vec3(p.uniform("u_light_dir"), light_dir_);
    set_rgb(p.uniform("u_light_color"), light_color_);
    set_rgb(p.uniform("u_ambient"), ambient_);
    set_fog(p);
    if (i == 1) gl::Uniform1i(p.uniform("u_tex"), 0);
    gl::Uniform1i(p.uniform("u_instances"), 1);
    unlit_loc[i] = p.uniform("u_unlit");
    first_loc[i] = p.uniform("u_first");
    count_loc[i] = p.uniform("u_count");
    copies_loc[i] = p.uniform("u_copies");
  }
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, instance_tex_);
  gl::ActiveTexture(GL_TEXTURE0);
  int current = -1;

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  if (transparent) {
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
  } else {
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
  }
  for (const Group& g : groups_) {
    const BucketKey& key = g.bucket->key;
    if (key.transparent != transparent) continue;
    if (key.cull)
      gl::Enable(GL_CULL_FACE);
    else
      gl::Disable(GL_CULL_FACE);
    const int textured = key.texture ? 1 : 0;
    if (textured != current) {
      mesh_prog_[textured].use();
      current = textured;
    }
    gl::Uniform1f(unlit_loc[textured], key.unlit ? 1.0f : 0.0f);
    if (textured) gl::BindTexture(GL_TEXTURE_2D, key.texture);
    gl::BindVertexArray(g.gpu->vao);
    gl::Uniform1i(first_loc[textured], static_cast<GLint>(g.first));
    gl::Uniform1i(count_loc[textured], static_cast<GLint>(g.count));
    gl::Uniform1i(copies_loc[textured], g.gpu->copies);
    const auto batches = static_cast<GLsizei>((g.count + static_cast<size_t>(g.gpu->copies) - 1) / static_cast<size_t>(g.gpu->copies));
    gl::DrawElementsInstanced(GL_TRIANGLES, g.gpu->index_count * g.gpu->copies, GL_UNSIGNED_INT, nullptr, batches);
    ++counter_->draw_calls;
    counter_->instances += static_cast<int>(g.count);
    counter_->triangles += static_cast<long>(g.gpu->index_count / 3) * static_cast<long>(g.count);
  }
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_TRUE);
}

void SceneRenderer::draw_particles(const float* view_proj, pf::Vec3 eye, pf::Vec3 right, pf::Vec3 up) {
  if (particle_data_.empty()) return;
  particle_prog_.use();
  gl::UniformMatrix4fv(particle_prog_.uniform("u_view_proj"), 1, GL_FALSE, view_proj);
  set_vec3(particle_prog_.uniform("u_eye"), eye);
  set_vec3(particle_prog_.uniform("u_right"), right);
  set_vec3(particle_prog_.uniform("u_up"), up);
  set_fog(particle_prog_);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BindVertexArray(particle_vao_);
  const size_t total = live_particles();
  if (blended_particles_ > 0) {
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    point_particles(0);
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blended_particles_));
    ++counter_->draw_calls;
  }
  if (total > blended_particles_) {
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    point_particles(blended_particles_);
    gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(total - blended_particles_));
    ++counter_->draw_calls;
  }
  gl::DepthMask(GL_TRUE);
}

void SceneRenderer::draw_speed_lines(float strength) {
  if (strength <= 0.01f) return;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  speed_lines_prog_.use();
  gl::Uniform1f(speed_lines_prog_.uniform("u_time"), clock_);
  gl::Uniform1f(speed_lines_prog_.uniform("u_strength"), pf::clamp01(strength));
  gl::BindVertexArray(empty_vao_);
  gl::DrawArrays(GL_TRIANGLES, 0, kSpeedLines * 3);
  ++counter_->draw_calls;
}

void SceneRenderer::draw(pf::Engine& engine, const Letterbox& picture, int window_h, float dt, TextureCache& textures) {
  static const pf::RenderSettings kDefaults;
  const pf::Scene* scene = engine.active_scene();
  const pf::RenderSettings& rs = scene ? scene->render_settings() : kDefaults;
  ambient_ = rs.ambient;
  fog_on_ = rs.fog.enabled;
  fog_color_ = rs.fog.color;
  fog_start_ = rs.fog.start;
  fog_end_ = rs.fog.end;
  light_color_ = {0, 0, 0, 1};
  for (pf::Light* l : engine.lights().items())
    if (l->alive() && l->enabled && l->type == pf::LightType::directional && l->object().active_in_hierarchy()) {
      light_dir_ = l->object().transform().forward().normalized();
      light_color_ = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
      break;
    }

  std::vector<pf::Camera*> cams;
  for (pf::Camera* c : engine.cameras().items())
    if (c->alive() && c->enabled && c->object().active_in_hierarchy()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const pf::Camera* a, const pf::Camera* b) { return a->depth < b->depth; });

  simulate_particles(engine, dt);
  // Wrapped where the clouds' drift comes back to a whole tile (21 and 8 tiles), so they never jump.
  clock_ = std::fmod(clock_ + std::max(dt, 0.0f), 10000.0f);
  if (cams.empty()) return;
  collect_buckets(engine, textures);

  const int pic_gl_y = picture.gl_y(window_h);
  gl::Enable(GL_SCISSOR_TEST);
  for (pf::Camera* cam : cams) {
    float vx = pf::clamp01(cam->viewport.x), vy = pf::clamp01(cam->viewport.y);
    float vw = std::min(cam->viewport.w, 1 - vx), vh = std::min(cam->viewport.h, 1 - vy);
    if (vw <= 0 || vh <= 0) continue;
    int x = picture.x + static_cast<int>(std::lround(vx * static_cast<float>(picture.w)));
    int y = pic_gl_y + static_cast<int>(std::lround(vy * static_cast<float>(picture.h)));
    int w = static_cast<int>(std::lround(vw * static_cast<float>(picture.w)));
    int h = static_cast<int>(std::lround(vh * static_cast<float>(picture.h)));
    if (w <= 0 || h <= 0) continue;
    gl::Viewport(x, y, w, h);
    gl::Scissor(x, y, w, h);
    gl::DepthMask(GL_TRUE);
    switch (cam->clear) {
      case pf::CameraClear::sky:  // drawn after the opaque meshes
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        break;
      case pf::CameraClear::solid_color:
        gl::ClearColor(cam->background.r, cam->background.g, cam->background.b, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case pf::CameraClear::depth_only:
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        break;
    }
    // The camera's shake and wider view are the window's own: its object stays where it is.
    pf::Transform& t = cam->object().transform();
    pf::Quat rot = t.rotation();
    pf::Vec3 eye = t.position() + rot * cam->shake;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float fov = std::clamp(cam->field_of_view + cam->wider_view, 1.0f, 170.0f);
    pf::Mat4 proj = cam->orthographic
                        ? pf::Mat4::ortho(-cam->orthographic_size * aspect, cam->orthographic_size * aspect,
                                          -cam->orthographic_size, cam->orthographic_size, cam->near_plane, cam->far_plane)
                        : pf::Mat4::perspective(fov, aspect, cam->near_plane, cam->far_plane);
    pf::Mat4 vp = proj * pf::Mat4::view(eye, rot);
    build_groups(vp, proj.m[5] * static_cast<float>(h) / 2);
    draw_meshes(vp.m, eye, false);
    if (cam->clear == pf::CameraClear::sky) draw_sky(rs.sky, *cam, aspect);
    draw_particles(vp.m, eye, rot * pf::Vec3::right(), rot * pf::Vec3::up());
    draw_meshes(vp.m, eye, true);
    draw_speed_lines(cam->speed_lines);
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::BindVertexArray(0);
}

}  // namespace desk
