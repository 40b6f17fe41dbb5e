#pragma once
// An axis-aligned rectangle: the corner with the smallest coordinates and the size. On screen,
// pixels with the origin at the bottom left.

#include "Engine/FieldCodec.h"
#include "Engine/Math.h"

namespace vt {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so neighbours share no pixel.
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// In data as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
  static Json Write(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
  static Rect Read(const Json& j) {
    float f[4];
    detail::ReadFloats<4>(j, f, "[x, y, width, height]");
    return {f[0], f[1], f[2], f[3]};
  }
};

}  // namespace vt
