#pragma once
// The place of a UI node within its parent's rectangle. The anchors are fractions of the parent
// rectangle (anchorMin its lower left corner, anchorMax its upper right); where they differ the
// node stretches with the parent. `sizeDelta` is added to the anchored size and
// `anchoredPosition` moves the pivot from its anchored spot, both in the parent's units
// (reference units, scaled by the canvas and by the scale of the nodes above). `pivot` is the
// point of the node's own rectangle that sits at that spot.
//
// The node's own transform then places it, as a scene tree places its controls: its local
// position (x, y, in the parent's units) moves the pivot further, and its local scale (x, y)
// grows or shrinks the rectangle about the pivot, with everything below it: its children's
// offsets and sizes and its texts' letters. Rotation and depth play no part, and a negative
// scale counts as its size (the UI flips neither places nor pictures). A UI node without
// a RectTransform fills its parent's rectangle before its transform applies (its pivot is the
// middle); a Canvas's rectangle is the screen, whatever its node's transform.

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Rect.h"

namespace vt {

class Canvas;
class Node;
class TypeRegistry;

// Where a UI node lies on the screen: its rectangle in pixels from the bottom left, and the
// pixels one of its own units makes along each axis (the canvas's scale times the node's scale
// and that of its parents below the canvas). Its texts and its children's offsets and sizes are
// measured in its units.
struct UIPlacement {
  Rect rect;
  Vector2 unit{1, 1};
};

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The node's rectangle on the engine's screen, in pixels from the bottom left.
  Rect screenRect() const;
  // The rectangle by anchors, pivot, anchored position and size alone, within a parent
  // rectangle whose units are `unit` pixels: before the node's own transform moves and scales
  // it.
  Rect RectIn(const Rect& parent, const Vector2& unit) const;

  static void Register(TypeRegistry& registry);
};

// The placement of `node` within its parent's placement (for a Canvas's node: the screen, at
// the canvas's scale).
UIPlacement PlaceUI(const Node& node, const UIPlacement& parent);
// The placement of any node, worked out from the root down.
UIPlacement UIPlacementOf(const Node& node);
// The UI rectangle of any node, in pixels.
Rect UIRectOf(const Node& node);
// The canvas a UI node belongs to: the nearest Canvas on it or above it (nullptr if none).
Canvas* CanvasOf(const Node& node);
// Pixels per reference unit of a UI node's canvas (1 outside any canvas).
float UIScaleOf(const Node& node);

}  // namespace vt
