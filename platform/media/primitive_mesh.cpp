// The primitive meshes, built once on first use.
//
// Sizes follow the usual engine conventions, so scenes that were laid out with them look right:
//   box       1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   capsule   diameter 1, 2 tall along y (hemispheres included), centred
//   cylinder  diameter 1, 2 tall along y, capped, centred
//   plane     10 x 10 on XZ, facing +y, 10 x 10 cells
//   quad      1 x 1 on XY, facing -z (towards a camera that looks along +z)
// Every vertex has a normal and a uv (0,0 at the bottom left of a face's picture).
// Round shapes also come in coarser versions (primitive_mesh_lod) for things that are small
// on screen; the boxy ones are the same at every level.
// Front faces wind clockwise as the viewer sees them (x right, y up, looking along +z), which
// is what the window culls by.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/media/render.h"

namespace pf {

namespace {

// How finely round shapes are cut, by level of detail: slices around, stacks pole to pole.
struct Detail {
  int slices, stacks;
};
constexpr Detail kDetail[] = {{24, 12}, {12, 6}, {8, 4}, {6, 2}, {4, 2}};

void add_vertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
}

// Puts every triangle's corners in front-facing order: with our axes, clockwise as seen from
// outside means cross(b - a, c - a) points the way the vertex normals do.
void fix_winding(Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vec3 face = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// A grid of (cols + 1) x (rows + 1) vertices, two triangles a cell.
void add_grid_indices(Mesh& m, uint32_t first, int cols, int rows) {
  auto at = [&](int c, int r) { return first + static_cast<uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      uint32_t a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
      // Skip the cells that collapse to a point at a pole.
      if (m.positions[a] == m.positions[b] && m.positions[a] != m.positions[d]) {
        m.indices.insert(m.indices.end(), {a, e, d});
      } else if (m.positions[d] == m.positions[e] && m.positions[a] != m.positions[d]) {
        m.indices.insert(m.indices.end(), {a, b, e});
      } else {
        m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
      }
    }
}

Mesh make_box(Detail) {
  Mesh m;
  m.name = "box";
  struct Face {
    Vec3 n, u, v;  // outward normal; the picture's right and up seen from outside
  };
  const std::array<Face, 6> faces{{
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (towards a default camera)
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
  }};
  for (const Face& f : faces) {
    auto first = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= 1; ++r)
      for (int c = 0; c <= 1; ++c) {
        Vec3 p = f.n * 0.5f + f.u * (static_cast<float>(c) - 0.5f) + f.v * (static_cast<float>(r) - 0.5f);
        add_vertex(m, p, f.n, {static_cast<float>(c), static_cast<float>(r)});
      }
    add_grid_indices(m, first, 1, 1);
  }
  return m;
}

// Rings of a body of revolution around y, from the bottom pole up: each ring's height, radius
// and the y of the centre its normals point away from (the sphere's or a hemisphere's).
struct Ring {
  float y, radius, centre_y, v;
};

void add_revolution(Mesh& m, const std::vector<Ring>& rings, int slices) {
  auto first = static_cast<uint32_t>(m.positions.size());
  for (const Ring& ring : rings)
    for (int s = 0; s <= slices; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(slices);
      float a = u * 2 * kPi;
      // Starting at -z and turning towards +x keeps u increasing to the right seen from the front.
      Vec3 dir{-std::sin(a), 0, -std::cos(a)};
      Vec3 p{dir.x * ring.radius, ring.y, dir.z * ring.radius};
      Vec3 n = (p - Vec3{0, ring.centre_y, 0}).normalized();
      if (n.length_squared() == 0) n = ring.y > ring.centre_y ? Vec3::up() : -Vec3::up();
      add_vertex(m, p, n, {u, ring.v});
    }
  add_grid_indices(m, first, slices, static_cast<int>(rings.size()) - 1);
}

Mesh make_sphere(Detail d) {
  Mesh m;
  m.name = "sphere";
  std::vector<Ring> rings;
  for (int i = 0; i <= d.stacks; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(d.stacks);
    float lat = (t - 0.5f) * kPi;
    rings.push_back({0.5f * std::sin(lat), i == 0 || i == d.stacks ? 0.0f : 0.5f * std::cos(lat), 0, t});
  }
  add_revolution(m, rings, d.slices);
  return m;
}

Mesh make_capsule(Detail d) {
  Mesh m;
  m.name = "capsule";
  std::vector<Ring> rings;
  const int half = d.stacks / 2;
  // Lower hemisphere centred at y = -0.5, upper at +0.5; the straight side joins them.
  for (int i = 0; i <= half; ++i) {
    float lat = (static_cast<float>(i) / half - 1) * kPi / 2;
    float y = -0.5f + 0.5f * std::sin(lat);
    rings.push_back({y, i == 0 ? 0.0f : 0.5f * std::cos(lat), -0.5f, (y + 1) / 2});
  }
  for (int i = 0; i <= half; ++i) {
    float lat = static_cast<float>(i) / half * kPi / 2;
    float y = 0.5f + 0.5f * std::sin(lat);
    rings.push_back({y, i == half ? 0.0f : 0.5f * std::cos(lat), 0.5f, (y + 1) / 2});
  }
  add_revolution(m, rings, d.slices);
  return m;
}

Mesh make_cylinder(Detail d) {
  Mesh m;
  m.name = "cylinder";
  // The side: normals point straight out, so their centre follows each ring's height.
  add_revolution(m, {{-1, 0.5f, -1, 0}, {1, 0.5f, 1, 1}}, d.slices);
  // Caps: a fan from the first rim point, which needs two triangles fewer than one from the
  // centre and looks the same on a flat disc.
  for (float side : {-1.0f, 1.0f}) {
    auto first = static_cast<uint32_t>(m.positions.size());
    Vec3 n{0, side, 0};
    for (int s = 0; s < d.slices; ++s) {
      float a = static_cast<float>(s) / static_cast<float>(d.slices) * 2 * kPi;
      float x = -std::sin(a) * 0.5f, z = -std::cos(a) * 0.5f;
      add_vertex(m, {x, side, z}, n, {0.5f + x, 0.5f + z * side});
    }
    for (uint32_t s = 1; s + 1 < static_cast<uint32_t>(d.slices); ++s) m.indices.insert(m.indices.end(), {first, first + s, first + s + 1});
  }
  return m;
}

Mesh make_plane(Detail) {
  Mesh m;
  m.name = "plane";
  constexpr int kCells = 10;
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c) {
      float u = static_cast<float>(c) / kCells, v = static_cast<float>(r) / kCells;
      add_vertex(m, {(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, Vec3::up(), {u, v});
    }
  add_grid_indices(m, 0, kCells, kCells);
  return m;
}

Mesh make_quad(Detail) {
  Mesh m;
  m.name = "quad";
  for (int r = 0; r <= 1; ++r)
    for (int c = 0; c <= 1; ++c)
      add_vertex(m, {static_cast<float>(c) - 0.5f, static_cast<float>(r) - 0.5f, 0}, {0, 0, -1},
                 {static_cast<float>(c), static_cast<float>(r)});
  add_grid_indices(m, 0, 1, 1);
  return m;
}

using MakeFn = Mesh (*)(Detail);

std::shared_ptr<const Mesh> build(MakeFn make, Detail d) {
  auto m = std::make_shared<Mesh>(make(d));
  fix_winding(*m);
  return m;
}

MakeFn maker(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::box: return make_box;
    case PrimitiveMesh::sphere: return make_sphere;
    case PrimitiveMesh::capsule: return make_capsule;
    case PrimitiveMesh::cylinder: return make_cylinder;
    case PrimitiveMesh::plane: return make_plane;
    case PrimitiveMesh::quad: return make_quad;
    case PrimitiveMesh::none: break;
  }
  return nullptr;
}

constexpr int kKinds = 7;
constexpr int kLevels = 5;

}  // namespace

std::shared_ptr<const Mesh> primitive_mesh_lod(PrimitiveMesh kind, int level) {
  // Built once, on first use (thread-safe through the static's initialisation).
  static const auto table = [] {
    std::array<std::array<std::shared_ptr<const Mesh>, kLevels>, kKinds> t{};
    for (int k = 0; k < kKinds; ++k) {
      MakeFn make = maker(static_cast<PrimitiveMesh>(k));
      if (!make) continue;
      for (int l = 0; l < kLevels; ++l) {
        bool round = k == static_cast<int>(PrimitiveMesh::sphere) || k == static_cast<int>(PrimitiveMesh::capsule) ||
                     k == static_cast<int>(PrimitiveMesh::cylinder);
        // Shapes with no curve share one mesh across the levels.
        t[static_cast<size_t>(k)][static_cast<size_t>(l)] =
            round || l == 0 ? build(make, kDetail[l]) : t[static_cast<size_t>(k)][0];
      }
    }
    return t;
  }();
  auto k = static_cast<size_t>(kind);
  if (k >= kKinds) return nullptr;
  return table[k][static_cast<size_t>(std::clamp(level, 0, kLevels - 1))];
}

std::shared_ptr<const Mesh> primitive_mesh(PrimitiveMesh kind) { return primitive_mesh_lod(kind, 0); }

}  // namespace pf
