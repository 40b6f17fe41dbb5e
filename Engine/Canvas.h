#pragma once
// The root of a screen-space UI: its rectangle is the whole screen, and its children are laid
// out in reference units scaled to the screen. The scale factor blends the width ratio and the
// height ratio of the screen to `referenceResolution` by `matchWidthOrHeight` (0: width only,
// 1: height only), logarithmically, so a screen twice as wide and half as tall at 0.5 keeps
// scale 1. Canvases paint in `sortingOrder`, lower first (equal orders in scene order), after
// every camera.

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rect.h"

namespace vt {

class TypeRegistry;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Pixels per reference unit on a screen of that size, and on the engine's screen.
  float ScaleFactor(int screenW, int screenH) const;
  float scaleFactor() const;
  // The whole screen, in pixels.
  Rect screenRect() const;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
