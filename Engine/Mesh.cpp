/*
 * Builds a centred quad from half extents: width 2 and height 1 span x -1..1, y -0.5..0.5.
 */
#include "Engine/Mesh.h"

namespace vt {

Mesh Mesh::Quad(float width, float height) {
  const float w = width * 0.5f;
  const float h = height * 0.5f;
  Mesh m;
  m.SetVertices({{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}});
  m.SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  m.SetTriangles({0, 3, 1, 3, 0, 2});
  return m;
}

}  // namespace vt
