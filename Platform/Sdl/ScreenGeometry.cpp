/*
 * Prepares triangles for a renderer that only interpolates linearly and only takes texture
 * coordinates in 0..1. In clip space, ClipToView trims a triangle and AppendPerspectiveSplit
 * halves it where depth changes too much. After the divide by w, AppendWrappedTriangles cuts the
 * polygon at whole texture coordinates. Both kinds of cut run through ClipBySide, with a Lerp for
 * each vertex type. Nothing is kept between calls; the Append functions add to the caller's vector
 * without clearing it.
 */
#include "Platform/Sdl/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace vt {
namespace {

ScreenVertex Lerp(const ScreenVertex& p, const ScreenVertex& q, float t) {
  ScreenVertex r;
  r.x = p.x + (q.x - p.x) * t;
  r.y = p.y + (q.y - p.y) * t;
  r.u = p.u + (q.u - p.u) * t;
  r.v = p.v + (q.v - p.v) * t;
  r.color = Color(p.color.r + (q.color.r - p.color.r) * t, p.color.g + (q.color.g - p.color.g) * t,
                  p.color.b + (q.color.b - p.color.b) * t, p.color.a + (q.color.a - p.color.a) * t);
  r.fog = p.fog + (q.fog - p.fog) * t;
  return r;
}

// The largest polygon a triangle becomes: each of the four cuts of one tile adds a vertex.
// The largest polygon cut at tile edges: a view-clipped triangle plus one vertex per tile edge.
constexpr int kMaxPolygon = kMaxClippedVertices + 4;

// Joins corner 0 to each following pair, so 5 corners give 3 triangles and fewer than 3 give none;
// this fills the shape only if it is convex. The clamp absorbs rounding at the cuts and flattens
// whatever lies past the last tile.
void EmitFan(const ScreenVertex* p, int n, float du, float dv, std::vector<ScreenVertex>& out) {
  auto shifted = [&](const ScreenVertex& s) {
    ScreenVertex r = s;
    r.u = std::clamp(s.u - du, 0.0f, 1.0f);
    r.v = std::clamp(s.v - dv, 0.0f, 1.0f);
    return r;
  };
  for (int i = 1; i + 1 < n; ++i) {
    out.push_back(shifted(p[0]));
    out.push_back(shifted(p[i]));
    out.push_back(shifted(p[i + 1]));
  }
}

ClipVertex Lerp(const ClipVertex& p, const ClipVertex& q, float t) {
  ClipVertex r;
  r.clip = p.clip + (q.clip - p.clip) * t;
  r.u = p.u + (q.u - p.u) * t;
  r.v = p.v + (q.v - p.v) * t;
  r.color = Color(p.color.r + (q.color.r - p.color.r) * t, p.color.g + (q.color.g - p.color.g) * t,
                  p.color.b + (q.color.b - p.color.b) * t, p.color.a + (q.color.a - p.color.a) * t);
  r.fog = p.fog + (q.fog - p.fog) * t;
  return r;
}

// Keeps the part of the polygon `in` (n corners) where side(corner) >= 0, cutting each edge that
// crosses over; the corners go to `out` (at most n + 1 of them).
template <class Vertex, class Side>
int ClipBySide(const Vertex* in, int n, Vertex* out, Side side) {
  // A corner exactly on the line counts as inside. With sp = 3 and sq = -1 the cut falls at t = 3
  // / 4 of the way from p to q. The signs differ whenever Lerp runs, so the divisor is not zero.
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vertex& p = in[i];
    const Vertex& q = in[(i + 1) % n];
    const float sp = side(p), sq = side(q);
    if (sp >= 0) out[m++] = p;
    if ((sp >= 0) != (sq >= 0)) out[m++] = Lerp(p, q, sp / (sp - sq));
  }
  return m;
}

}  // namespace

// Keeps the part of a polygon where a * x + b * y + c * z + d * w >= 0 in clip space.
int ClipPlane(const ClipVertex* in, int n, ClipVertex* out, float a, float b, float c, float d) {
  return ClipBySide(in, n, out, [&](const ClipVertex& v) {
    return a * v.clip.x + b * v.clip.y + c * v.clip.z + d * v.clip.w;
  });
}

int ClipNear(const ClipVertex* in, ClipVertex* out) {
  return ClipPlane(in, 3, out, 0, 0, 1, 1);
}

int ClipToView(const ClipVertex* in, ClipVertex* out, float band) {
  ClipVertex a[kMaxClippedVertices], b[kMaxClippedVertices];
  // The near cut turns 3 corners into at most 4, and each side plane can add one more, which makes
  // the 8 the arrays hold.
  int n = ClipPlane(in, 3, a, 0, 0, 1, 1);
  const float planes[4][4] = {{-1, 0, 0, band}, {1, 0, 0, band}, {0, -1, 0, band}, {0, 1, 0, band}};
  ClipVertex* src = a;
  ClipVertex* dst = b;
  for (const auto& p : planes) {
    if (n < 3) return 0;
    n = ClipPlane(src, n, dst, p[0], p[1], p[2], p[3]);
    // The newest polygon is in src after the swap, which is why src is copied out at the end.
    std::swap(src, dst);
  }
  if (n < 3) return 0;
  std::copy(src, src + n, out);
  return n;
}

void AppendPerspectiveSplit(const ClipVertex* t, std::vector<ClipVertex>& out, Vector2 ppu,
                            float maxRatio, float minPixels, int maxDepth) {
  int worst = -1;
  float worstRatio = maxRatio;
  for (int i = 0; i < 3 && maxDepth > 0; ++i) {
    const ClipVertex& p = t[i];
    const ClipVertex& q = t[(i + 1) % 3];
    const float lo = std::min(p.clip.w, q.clip.w), hi = std::max(p.clip.w, q.clip.w);
    // A ratio means nothing unless both w are positive, so such an edge is passed over. worstRatio
    // starts at the limit and rises with each find, leaving the steepest edge as the winner.
    if (!(lo > 0) || hi <= lo * worstRatio) continue;
    const float dx = (p.clip.x / p.clip.w - q.clip.x / q.clip.w) * ppu.x;
    const float dy = (p.clip.y / p.clip.w - q.clip.y / q.clip.w) * ppu.y;
    if (dx * dx + dy * dy < minPixels * minPixels) continue;
    worst = i;
    worstRatio = hi / lo;
  }
  if (worst < 0) {
    // Also reached when maxDepth is 0, since the loop is then skipped. That bounds the output at 2
    // to the power maxDepth triangles, 1024 for a depth of 10.
    out.insert(out.end(), t, t + 3);
    return;
  }
  const ClipVertex& a = t[worst];
  const ClipVertex& b = t[(worst + 1) % 3];
  const ClipVertex& c = t[(worst + 2) % 3];
  // Depths 1 and 4 meet at 2.5, so a ratio of 4 becomes 2.5 and 1.6. Both halves keep the corner
  // order of the whole.
  const ClipVertex m = Lerp(a, b, 0.5f);
  const ClipVertex first[3] = {a, m, c};
  const ClipVertex second[3] = {m, b, c};
  AppendPerspectiveSplit(first, out, ppu, maxRatio, minPixels, maxDepth - 1);
  AppendPerspectiveSplit(second, out, ppu, maxRatio, minPixels, maxDepth - 1);
}

int ClipPolygon(const ScreenVertex* in, int n, ScreenVertex* out, float a, float b, float c,
                float d, float e) {
  return ClipBySide(
      in, n, out, [&](const ScreenVertex& s) { return a * s.x + b * s.y + c * s.u + d * s.v + e; });
}

void AppendWrappedTriangles(const ScreenVertex* polygon, int n,
                            std::vector<ScreenVertex>& triangles, int maxTiles) {
  if (n < 3) return;
  float umin = polygon[0].u, umax = umin, vmin = polygon[0].v, vmax = vmin;
  for (int i = 1; i < n; ++i) {
    umin = std::min(umin, polygon[i].u);
    umax = std::max(umax, polygon[i].u);
    vmin = std::min(vmin, polygon[i].v);
    vmax = std::max(vmax, polygon[i].v);
  }
  // Converting an infinite value to long is undefined, so such a polygon is dropped before tiles
  // are counted.
  if (!std::isfinite(umin) || !std::isfinite(umax) || !std::isfinite(vmin) || !std::isfinite(vmax))
    return;
  // Tiles k cover [k, k + 1]; a coordinate exactly on a whole number belongs to the tile below
  // it, so a plain 0..1 quad is one tile.
  const auto first = [](float lo) { return static_cast<long>(std::floor(lo)); };
  // For 0.5..2.25 the last tile is 2. When all corners sit at 1, ceil gives 0 but floor gives 1,
  // and the larger keeps last from falling below first.
  const auto last = [](float lo, float hi) {
    return std::max(static_cast<long>(std::ceil(hi)) - 1, static_cast<long>(std::floor(lo)));
  };
  long u0 = first(umin), u1 = last(umin, umax);
  long v0 = first(vmin), v1 = last(vmin, vmax);
  // Tiles past the limit are not visited; the last one visited has no far cut, so EmitFan clamps
  // the remainder to the picture's edge.
  u1 = std::min(u1, u0 + maxTiles - 1);
  v1 = std::min(v1, v0 + maxTiles - 1);
  if (u0 == u1 && v0 == v1) {
    EmitFan(polygon, n, static_cast<float>(u0), static_cast<float>(v0), triangles);
    return;
  }
  // Four cuts add at most four corners to a convex polygon, so these 16 places suffice for up to
  // 12 corners coming in.
  ScreenVertex a[kMaxPolygon + 4], b[kMaxPolygon + 4];
  for (long ku = u0; ku <= u1; ++ku) {
    // u >= ku and u <= ku + 1 (the last tile keeps everything beyond, clamped).
    int na = n;
    std::copy(polygon, polygon + n, a);
    if (ku > u0)
      na = ClipPolygon(a, na, b, 0, 0, 1, 0, -static_cast<float>(ku)), std::copy(b, b + na, a);
    if (ku < u1 && na >= 3)
      na = ClipPolygon(a, na, b, 0, 0, -1, 0, static_cast<float>(ku + 1)), std::copy(b, b + na, a);
    if (na < 3) continue;
    for (long kv = v0; kv <= v1; ++kv) {
      // Each row cuts a fresh copy, because the column's piece in a is needed again for the next
      // row.
      ScreenVertex c[kMaxPolygon + 4], d[kMaxPolygon + 4];
      int nc = na;
      std::copy(a, a + na, c);
      if (kv > v0)
        nc = ClipPolygon(c, nc, d, 0, 0, 0, 1, -static_cast<float>(kv)), std::copy(d, d + nc, c);
      if (kv < v1 && nc >= 3)
        nc = ClipPolygon(c, nc, d, 0, 0, 0, -1, static_cast<float>(kv + 1)),
        std::copy(d, d + nc, c);
      if (nc < 3) continue;
      EmitFan(c, nc, static_cast<float>(ku), static_cast<float>(kv), triangles);
    }
  }
}

}  // namespace vt
