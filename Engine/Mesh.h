#pragma once
// Geometry of a renderable: vertices, texture coordinates, vertex colours and triangles (three
// vertex indices each). A mesh is plain data; whole arrays are read by reference and written by
// handing an array back. Every change bumps version(), so a renderer can keep what it built from
// a mesh until the mesh changes. A mesh may have no texture coordinates or no vertex colours
// (empty arrays); the renderer uses an array only when it has one entry per vertex.

#include <cstdint>
#include <vector>

#include "Engine/Math.h"

namespace vt {

class Mesh {
 public:
  Mesh() = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    version_ = NextVersion();
  }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    version_ = NextVersion();
  }
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    version_ = NextVersion();
  }
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles) {
    triangles_ = std::move(triangles);
    version_ = NextVersion();
  }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // True when there is one vertex colour per vertex.
  bool hasColors() const { return !colors_.empty() && colors_.size() == vertices_.size(); }

  // Changes with every change of this mesh. Versions come from one counter for all of them, so
  // a version names one content: a copy keeps its original's version until either changes,
  // and two that were never copies of each other never share one.
  uint64_t version() const { return version_; }

  // A quad of the given size centred on the origin in the XY plane: vertices 0 to 3 at the
  // left-bottom, right-bottom, left-top and right-top corners, texture coordinates spanning 0..1
  // the same way, triangles (0, 3, 1) and (3, 0, 2), no vertex colours.
  static Mesh Quad(float width = 1.0f, float height = 1.0f);

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  static uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
  }
  uint64_t version_ = NextVersion();
};

}  // namespace vt
