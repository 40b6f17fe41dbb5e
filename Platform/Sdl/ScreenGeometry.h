#pragma once
// Turning a projected triangle into triangles SDL's renderer accepts. SDL_RenderGeometry wants
// texture coordinates inside 0..1, but a scrolling or tiled texture runs past 1 (the texture
// repeats). So a polygon is cut along every whole-number line of its texture coordinates and
// each piece shifted back into 0..1: the pieces draw exactly what a repeating texture would.
// Everything is linear in screen space, as SDL interpolates, so the pieces meet without gaps.

#include <vector>

#include "Engine/Math.h"

namespace vt {

struct ScreenVertex {
  float x = 0, y = 0;  // pixels
  float u = 0, v = 0;  // texture coordinates; v = 0 is the top row of the picture
  Color color = Color::White();
  float fog = 0;  // how much of the fog colour this point takes, 0..1
};

// A vertex after the camera's transform, before the divide by w.
struct ClipVertex {
  Vector4 clip{0, 0, 0, 1};
  float u = 0, v = 0;
  Color color = Color::White();
  float fog = 0;
};

// Keeps the part of a triangle in front of the near plane (z >= -w, for a projection whose depth
// runs -1..1). Returns the vertex count of the polygon left in `out` (0, 3 or 4).
int ClipNear(const ClipVertex* triangle, ClipVertex* out);

// The most vertices a triangle has after ClipToView.
inline constexpr int kMaxClippedVertices = 8;

// Keeps the part of a triangle in front of the near plane and inside a guard band of `band`
// times the view on each side (|x|, |y| <= band * w), so that no point lands absurdly far off
// screen (the software rasteriser has no use for, and no room for, coordinates in the millions).
// Returns the vertex count of the polygon left in `out` (which holds kMaxClippedVertices).
int ClipToView(const ClipVertex* triangle, ClipVertex* out, float band = 2.0f);

// SDL interpolates texture coordinates linearly on the screen, which is right only where depth
// does not change across a triangle; a floor running into the distance would show its picture
// bent. So a triangle whose corners lie at very different depths is split (at the middle of its
// edge with the greatest depth ratio, in clip space, where splitting is exact) until every edge's
// depth ratio is at most `maxRatio`, or its edges are shorter than `minPixels` on the screen
// (`pixelsPerUnit` turns x/w, y/w into pixels), or `maxDepth` splits deep. Appends triangles.
void AppendPerspectiveSplit(const ClipVertex* triangle, std::vector<ClipVertex>& out,
                            Vector2 pixelsPerUnit, float maxRatio = 1.2f, float minPixels = 6.0f,
                            int maxDepth = 10);

// Cuts the convex polygon (n >= 3 vertices, in order) at whole-number texture coordinates and
// appends the pieces as triangles (three vertices each) with u and v inside 0..1. A polygon whose
// texture spans more than `maxTiles` repeats along an axis is drawn with that axis clamped.
void AppendWrappedTriangles(const ScreenVertex* polygon, int n,
                            std::vector<ScreenVertex>& triangles, int maxTiles = 64);

// Keeps the part of a convex polygon where a * x + b * y + c * u + d * v + e >= 0 (a
// Sutherland-Hodgman step). Returns the new vertex count; `out` must hold n + 1 vertices.
int ClipPolygon(const ScreenVertex* in, int n, ScreenVertex* out, float a, float b, float c,
                float d, float e);

}  // namespace vt
