// Meshes are plain data read and written as whole arrays.

#include <gtest/gtest.h>

#include "Engine/Mesh.h"

namespace vt {
namespace {

TEST(MeshTest, ArraysAreCopiesInBothDirections) {
  Mesh mesh;
  std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.SetVertices(vertices);
  vertices[0] = {9, 9, 9};  // the caller's array is not the mesh's
  EXPECT_EQ(mesh.vertices()[0], Vector3(0, 0, 0));

  std::vector<Vector3> read = mesh.vertices();
  read[1] = {5, 5, 5};  // nor is an array read back, until it is handed over
  EXPECT_EQ(mesh.vertices()[1], Vector3(1, 0, 0));
  mesh.SetVertices(read);
  EXPECT_EQ(mesh.vertices()[1], Vector3(5, 5, 5));

  std::vector<int> triangles = mesh.triangles();
  EXPECT_TRUE(triangles.empty());
  mesh.SetTriangles({0, 1, 2});
  triangles = mesh.triangles();
  triangles[1] = 2;
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
}

TEST(MeshTest, VertexCountFollowsTheVerticesAndColoursCountOnlyWithOnePerVertex) {
  Mesh mesh = Mesh::Quad();
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_FALSE(mesh.hasColors());
  mesh.SetColors({Color::White(), Color::Black()});
  EXPECT_FALSE(mesh.hasColors());  // two colours for four vertices
  mesh.SetColors(std::vector<Color>(4, Color(1, 0, 0, 1)));
  EXPECT_TRUE(mesh.hasColors());
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_EQ(mesh.vertexCount(), 1);
  EXPECT_FALSE(mesh.hasColors());
}

TEST(MeshTest, QuadCornersAndTextureCoordinatesMatch) {
  const Mesh quad = Mesh::Quad(2, 4);
  const std::vector<Vector3> v = quad.vertices();
  const std::vector<Vector2> uv = quad.uv();
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(uv.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Each corner's texture coordinate is its position across the quad.
    EXPECT_FLOAT_EQ(uv[i].x, (v[i].x + 1) / 2) << i;
    EXPECT_FLOAT_EQ(uv[i].y, (v[i].y + 2) / 4) << i;
  }
  EXPECT_EQ(quad.triangles().size(), 6u);
}

TEST(MeshTest, CopiesAreIndependent) {
  Mesh a = Mesh::Quad();
  Mesh b = a;
  b.SetColors(std::vector<Color>(4, Color::Black()));
  EXPECT_TRUE(a.colors().empty());
}

}  // namespace
}  // namespace vt
