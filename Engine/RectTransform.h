#pragma once
// The place of a UI node within its parent's rectangle. The anchors are fractions of the parent
// rectangle (anchorMin its lower left corner, anchorMax its upper right); where they differ the
// node stretches with the parent. `sizeDelta` is added to the anchored size and
// `anchoredPosition` moves the pivot from its anchored spot, both in reference units (scaled by
// the canvas). `pivot` is the point of the node's own rectangle that sits at that spot.
//
// A UI node without a RectTransform fills its parent's rectangle; a Canvas's rectangle is the
// screen.

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rect.h"

namespace vt {

class Canvas;
class Node;
class TypeRegistry;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The node's rectangle on the engine's screen, in pixels from the bottom left.
  Rect screenRect() const;
  // Within a parent rectangle, at a scale (pixels per reference unit).
  Rect RectIn(const Rect& parent, float scale) const;

  static void Register(TypeRegistry& registry);
};

// The UI rectangle of any node, in pixels: its RectTransform's, the screen for a Canvas, else its
// parent's rectangle (the screen at the root).
Rect UIRectOf(const Node& node);
// The canvas a UI node belongs to: the nearest Canvas on it or above it (nullptr if none).
Canvas* CanvasOf(const Node& node);
// Pixels per reference unit for a UI node (1 outside any canvas).
float UIScaleOf(const Node& node);

}  // namespace vt
