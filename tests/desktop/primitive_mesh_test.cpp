// The primitive meshes: sizes, normals, uvs and winding, at every level of detail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "desktop/primitive_lod.h"
#include "platform/media/render.h"

namespace {

using pf::PrimitiveMesh;
using pf::Vec3;

struct Shape {
  PrimitiveMesh kind;
  const char* name;
  Vec3 lo, hi;    // bounds
  float volume;   // of the closed shape; 0 for the open ones
  Vec3 facing;    // open shapes: the side their front faces show
};

const float kPi = 3.14159265f;

const Shape kShapes[] = {
    {PrimitiveMesh::box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1, {}},
    {PrimitiveMesh::sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 4.0f / 3 * kPi * 0.125f, {}},
    {PrimitiveMesh::capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f + 4.0f / 3 * kPi * 0.125f, {}},
    {PrimitiveMesh::cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2, {}},
    {PrimitiveMesh::plane, "plane", {-5, 0, -5}, {5, 0, 5}, 0, {0, 1, 0}},
    {PrimitiveMesh::quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0, {0, 0, -1}},
};

class PrimitiveMeshes : public testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshes, AreWellFormedAtEveryLevel) {
  const Shape& s = GetParam();
  for (int level = 0; level < desk::kDetailLevels; ++level) {
    SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
    auto m = pf::primitive_mesh_lod(s.kind, level);
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->positions.empty());
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.length(), 1, 1e-4f);
    for (const pf::Vec2& uv : m->uvs) {
      EXPECT_GE(uv.x, -1e-5f);
      EXPECT_LE(uv.x, 1 + 1e-5f);
      EXPECT_GE(uv.y, -1e-5f);
      EXPECT_LE(uv.y, 1 + 1e-5f);
    }
    Vec3 lo = m->positions[0], hi = m->positions[0];
    for (const Vec3& p : m->positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The coarsest round shapes are polygons inside the circle, so x and z may fall short.
    const float tol = level == 0 ? 1e-4f : 0.16f;
    EXPECT_NEAR(lo.y, s.lo.y, 1e-4f);
    EXPECT_NEAR(hi.y, s.hi.y, 1e-4f);
    EXPECT_NEAR(lo.x, s.lo.x, tol);
    EXPECT_NEAR(hi.x, s.hi.x, tol);
    EXPECT_NEAR(lo.z, s.lo.z, tol);
    EXPECT_NEAR(hi.z, s.hi.z, tol);
  }
}

// Front faces wind clockwise as the viewer sees them (x right, y up, looking along +z), which
// makes cross(b - a, c - a) point out of the shape. Closed shapes then have a positive signed
// volume close to the true one; open ones face the documented way. The normals agree.
TEST_P(PrimitiveMeshes, FrontFacesPointOutwards) {
  const Shape& s = GetParam();
  double last_volume = s.volume * 1.001;
  for (int level = 0; level < desk::kDetailLevels; ++level) {
    SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
    auto m = pf::primitive_mesh_lod(s.kind, level);
    double volume = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], c = m->positions[m->indices[i + 2]];
      Vec3 face = cross(b - a, c - a);
      ASSERT_GT(face.length(), 1e-7f) << "degenerate triangle " << i / 3;
      Vec3 centroid = (a + b + c) / 3;
      if (s.volume > 0) {
        // Every shape here is convex around its centre, the origin.
        EXPECT_GT(dot(face, centroid), 0) << "triangle " << i / 3;
      } else {
        EXPECT_GT(dot(face.normalized(), s.facing), 0.999f) << "triangle " << i / 3;
      }
      Vec3 n = m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
      EXPECT_GT(dot(face, n), 0) << "triangle " << i / 3;
      volume += dot(a, cross(b, c)) / 6.0;
    }
    if (s.volume > 0) {
      // Close to the true volume at full detail; coarser levels are polygons inside the
      // curve, so they hold less, and less again the fewer slices they have.
      if (level == 0) {
        EXPECT_NEAR(volume, s.volume, s.volume * 0.03);
      }
      EXPECT_GT(volume, 0);
      EXPECT_LE(volume, last_volume + 1e-6);
      last_volume = volume;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrimitiveMeshes, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

TEST(PrimitiveMesh, LevelZeroIsTheSharedMeshAndCoarserLevelsHaveFewerTriangles) {
  for (PrimitiveMesh k : {PrimitiveMesh::sphere, PrimitiveMesh::capsule, PrimitiveMesh::cylinder}) {
    EXPECT_EQ(pf::primitive_mesh(k), pf::primitive_mesh_lod(k, 0));
    for (int level = 1; level < desk::kDetailLevels; ++level)
      EXPECT_LT(pf::primitive_mesh_lod(k, level)->indices.size(), pf::primitive_mesh_lod(k, level - 1)->indices.size());
    // Past the last level and before the first, the nearest one.
    EXPECT_EQ(pf::primitive_mesh_lod(k, 99), pf::primitive_mesh_lod(k, desk::kDetailLevels - 1));
    EXPECT_EQ(pf::primitive_mesh_lod(k, -3), pf::primitive_mesh(k));
  }
  // Shapes without curves are the same mesh at every level.
  EXPECT_EQ(pf::primitive_mesh_lod(PrimitiveMesh::box, 3), pf::primitive_mesh(PrimitiveMesh::box));
  EXPECT_EQ(pf::primitive_mesh(PrimitiveMesh::none), nullptr);
}

}  // namespace
