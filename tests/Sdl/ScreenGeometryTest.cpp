// Cutting triangles for SDL: at the near plane, and at the seams of a repeating texture.

#include "Platform/Sdl/ScreenGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vt {
namespace {

float Cross(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Barycentric weights of (x, y) in the triangle, or false if it lies outside.
bool Weights(const ScreenVertex* t, float x, float y, float w[3]) {
  const float area = Cross(t[0], t[1], t[2]);
  if (std::abs(area) < 1e-9f) return false;
  ScreenVertex p;
  p.x = x, p.y = y;
  w[0] = Cross(t[1], t[2], p) / area;
  w[1] = Cross(t[2], t[0], p) / area;
  w[2] = Cross(t[0], t[1], p) / area;
  return w[0] >= -1e-5f && w[1] >= -1e-5f && w[2] >= -1e-5f;
}

float Frac(float f) {
  return f - std::floor(f);
}

// Checks the pieces against the polygon: texture coordinates in 0..1, the same area covered
// once, and at sample points the same place of the picture as the repeating original shows.
void CheckPieces(const std::vector<ScreenVertex>& poly, const std::vector<ScreenVertex>& pieces,
                 const char* name) {
  ASSERT_EQ(pieces.size() % 3, 0u) << name;
  double polyArea = 0, piecesArea = 0;
  for (size_t i = 1; i + 1 < poly.size(); ++i)
    polyArea += std::abs(Cross(poly[0], poly[i], poly[i + 1])) / 2;
  for (size_t i = 0; i < pieces.size(); i += 3)
    piecesArea += std::abs(Cross(pieces[i], pieces[i + 1], pieces[i + 2])) / 2;
  EXPECT_NEAR(piecesArea, polyArea, polyArea * 1e-4)
      << name << ": the pieces cover the polygon once";
  for (const ScreenVertex& s : pieces) {
    EXPECT_GE(s.u, 0.0f) << name;
    EXPECT_LE(s.u, 1.0f) << name;
    EXPECT_GE(s.v, 0.0f) << name;
    EXPECT_LE(s.v, 1.0f) << name;
  }
  // Sample a grid; where a point is inside the original (fan) triangle, some piece holds it and
  // shows the same texture place modulo one.
  int checked = 0;
  for (int gy = 1; gy < 20; ++gy) {
    for (int gx = 1; gx < 20; ++gx) {
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (const auto& p : poly)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
      const float x = minX + (maxX - minX) * gx / 20.0f, y = minY + (maxY - minY) * gy / 20.0f;
      float w[3];
      float u = 0, v = 0;
      bool inPoly = false;
      for (size_t i = 1; i + 1 < poly.size() && !inPoly; ++i) {
        const ScreenVertex t[3] = {poly[0], poly[i], poly[i + 1]};
        if (Weights(t, x, y, w)) {
          inPoly = true;
          u = w[0] * t[0].u + w[1] * t[1].u + w[2] * t[2].u;
          v = w[0] * t[0].v + w[1] * t[1].v + w[2] * t[2].v;
        }
      }
      if (!inPoly) continue;
      // Skip points too near a seam, where either side is right.
      if (std::abs(Frac(u + 0.5f) - 0.5f) < 1e-3f || std::abs(Frac(v + 0.5f) - 0.5f) < 1e-3f)
        continue;
      bool found = false;
      for (size_t i = 0; i < pieces.size() && !found; i += 3) {
        if (!Weights(&pieces[i], x, y, w)) continue;
        const float pu = w[0] * pieces[i].u + w[1] * pieces[i + 1].u + w[2] * pieces[i + 2].u;
        const float pv = w[0] * pieces[i].v + w[1] * pieces[i + 1].v + w[2] * pieces[i + 2].v;
        EXPECT_NEAR(pu, Frac(u), 1e-3f) << name << " at " << x << "," << y;
        EXPECT_NEAR(pv, Frac(v), 1e-3f) << name << " at " << x << "," << y;
        found = true;
      }
      EXPECT_TRUE(found) << name << ": no piece covers " << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20) << name;
}

ScreenVertex V(float x, float y, float u, float v) {
  ScreenVertex s;
  s.x = x, s.y = y, s.u = u, s.v = v;
  return s;
}

TEST(ScreenGeometryTest, RepeatingTexturesAreCutAtTheirSeams) {
  const struct {
    const char* name;
    std::vector<ScreenVertex> poly;
    size_t pieces;  // triangles expected
  } cases[] = {
      {"inside one tile: untouched", {V(0, 0, 0, 0), V(100, 0, 1, 0), V(0, 100, 0, 1)}, 1},
      {"a wall scrolled by a quarter",
       {V(0, 0, 0.25f, 0), V(100, 0, 1.25f, 0), V(100, 100, 1.25f, 1), V(0, 100, 0.25f, 1)},
       4},
      {"scrolled far along (many whole turns)",
       {V(0, 0, 7.5f, 0), V(100, 0, 8.5f, 0), V(100, 100, 8.5f, 1)},
       3},
      {"negative offset", {V(0, 0, -0.3f, 0), V(100, 0, 0.7f, 0), V(0, 100, -0.3f, 1)}, 3},
      {"tiled three times across and twice down",
       {V(0, 0, 0, 0), V(300, 0, 3, 0), V(300, 200, 3, 2), V(0, 200, 0, 2)},
       12},
      {"seam in both directions",
       {V(0, 0, 0.5f, 0.5f), V(100, 0, 1.5f, 0.5f), V(100, 100, 1.5f, 1.5f), V(0, 100, 0.5f, 1.5f)},
       8},
      {"slanted triangle across a seam",
       {V(10, 5, 0.9f, 0.1f), V(90, 30, 1.3f, 0.2f), V(40, 95, 0.95f, 0.8f)},
       0},
  };
  for (const auto& c : cases) {
    std::vector<ScreenVertex> pieces;
    AppendWrappedTriangles(c.poly.data(), static_cast<int>(c.poly.size()), pieces);
    CheckPieces(c.poly, pieces, c.name);
    if (c.pieces) {
      EXPECT_EQ(pieces.size() / 3, c.pieces) << c.name;
    }
  }
}

TEST(ScreenGeometryTest, TheNearPlaneCutsOffWhatIsBehindTheCamera) {
  auto cv = [](float x, float y, float z, float w, float u) {
    ClipVertex c;
    c.clip = Vector4(x, y, z, w);
    c.u = u;
    return c;
  };
  const struct {
    const char* name;
    ClipVertex tri[3];
    int vertices;
  } cases[] = {
      {"wholly in front", {cv(0, 0, 0, 1, 0), cv(1, 0, 0, 1, 1), cv(0, 1, 0, 1, 0)}, 3},
      {"wholly behind", {cv(0, 0, -3, -1, 0), cv(1, 0, -3, -1, 1), cv(0, 1, -3, -1, 0)}, 0},
      {"one corner behind: a quad is left",
       {cv(0, 0, 0, 1, 0), cv(1, 0, 0, 1, 1), cv(0, 1, -3, -1, 0)},
       4},
      {"two corners behind: a smaller triangle",
       {cv(0, 0, 0, 1, 0), cv(1, 0, -3, -1, 1), cv(0, 1, -3, -1, 0)},
       3},
  };
  for (const auto& c : cases) {
    ClipVertex out[4];
    const int n = ClipNear(c.tri, out);
    EXPECT_EQ(n, c.vertices) << c.name;
    for (int i = 0; i < n; ++i) EXPECT_GE(out[i].clip.z + out[i].clip.w, -1e-5f) << c.name;
  }
  // Where the cut lands, the texture coordinate is the one of that point on the edge.
  ClipVertex out[4];
  const ClipVertex edge[3] = {cv(0, 0, 1, 1, 0), cv(0, 0, -3, -1, 1), cv(0, 0, 1, 1, 0)};
  ASSERT_EQ(ClipNear(edge, out), 4);
  EXPECT_NEAR(out[1].u, 1.0f / 3.0f, 1e-5f);  // z + w goes 2 -> -4: zero at a third
}

}  // namespace
}  // namespace vt
