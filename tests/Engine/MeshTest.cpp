// Meshes are plain data read and written as whole arrays.

#include <gtest/gtest.h>

#include "Engine/Mesh.h"

namespace vt {
namespace {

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

}  // namespace
}  // namespace vt
