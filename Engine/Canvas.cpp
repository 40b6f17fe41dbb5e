/*
 * Works out how many pixels one UI reference unit covers, reading the platform's screen size on
 * every call, so a resized screen needs no notification.
 */
#include "Engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {

float Canvas::ScaleFactor(int screenW, int screenH) const {
  // A zero or negative size has no usable logarithm, so the scale falls back to 1; the !(x > 0)
  // form also catches NaN.
  if (screenW <= 0 || screenH <= 0 || !(referenceResolution.x > 0) || !(referenceResolution.y > 0))
    return 1;
  const float byWidth = std::log2(static_cast<float>(screenW) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screenH) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 720x1280 reference, a 1440x1280 screen gives logarithms 1 and 0; at match 0.5 the
  // result is 2^0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::scaleFactor() const {
  Platform& p = engine().platform();
  return ScaleFactor(p.screenWidth(), p.screenHeight());
}

Rect Canvas::screenRect() const {
  Platform& p = engine().platform();
  return {0, 0, static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}

void Canvas::Register(TypeRegistry& registry) {
  registry.Add<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace vt
