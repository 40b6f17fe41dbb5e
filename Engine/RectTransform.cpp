/*
 * Works out where UI nodes lie on the screen. UIPlacementOf climbs to the nearest Canvas or the
 * root, then PlaceUI runs once per node on the way back down, each result being the parent
 * placement of the next. Within PlaceUI, RectIn lays the node out by its anchors, and the node's
 * own position and scale are applied to that rectangle afterwards.
 */
#include "Engine/RectTransform.h"

#include <cmath>

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {

Rect RectTransform::RectIn(const Rect& parent, const Vector2& unit) const {
  const Vector2 origin(parent.x, parent.y), extent(parent.width, parent.height);
  // With the default fields, a 720 by 1280 parent at the origin and a unit of 2, the size is 200
  // by 200, the spot (360, 640) and the corner (260, 540).
  const Vector2 size = (anchorMax - anchorMin) * extent + sizeDelta * unit;
  // The spot the pivot sits at: the point of the anchor rectangle at the pivot's fractions,
  // moved by the anchored position.
  const Vector2 anchorLo = origin + anchorMin * extent, anchorHi = origin + anchorMax * extent;
  const Vector2 spot = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition * unit;
  const Vector2 corner = spot - pivot * size;
  return {corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
  return UIRectOf(node());
}

Canvas* CanvasOf(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (Canvas* c = n->GetComponent<Canvas>()) return c;
  return nullptr;
}

float UIScaleOf(const Node& node) {
  const Canvas* canvas = CanvasOf(node);
  return canvas ? canvas->scaleFactor() : 1.0f;
}

namespace {
Rect ScreenOf(const Node& node) {
  Platform& p = node.world().engine().platform();
  return {0, 0, static_cast<float>(p.screenWidth()), static_cast<float>(p.screenHeight())};
}
}  // namespace

UIPlacement PlaceUI(const Node& node, const UIPlacement& parent) {
  // A Canvas starts afresh from the screen, so the parent placement and the node's own transform
  // are ignored.
  if (const Canvas* canvas = node.GetComponent<Canvas>()) {
    const float s = canvas->scaleFactor();
    return {ScreenOf(node), {s, s}};
  }
  const auto* rt = node.GetComponent<RectTransform>();
  const Rect laid = rt ? rt->RectIn(parent.rect, parent.unit) : parent.rect;
  const Vector2 pivot = rt ? rt->pivot : Vector2(0.5f, 0.5f);
  const Vector3& position = node.localPosition();
  const Vector2 scale(std::abs(node.localScale().x), std::abs(node.localScale().y));
  // An untouched transform returns the laid rectangle as it is, without rounding from going to the
  // pivot and back.
  if (position.x == 0 && position.y == 0 && scale == Vector2(1, 1)) return {laid, parent.unit};
  const Vector2 spot = Vector2(laid.x, laid.y) + pivot * Vector2(laid.width, laid.height) +
                       Vector2(position.x, position.y) * parent.unit;
  const Vector2 size = Vector2(laid.width, laid.height) * scale;
  // Scaling keeps the pivot in place: a 200 by 200 rectangle at (260, 540) with a centred pivot
  // and scale 0.5 becomes 100 by 100 at (310, 590), and a unit of 2 becomes 1 for the children.
  const Vector2 corner = spot - pivot * size;
  return {{corner.x, corner.y, size.x, size.y}, parent.unit * scale};
}

UIPlacement UIPlacementOf(const Node& node) {
  if (node.GetComponent<Canvas>() || !node.parent()) return PlaceUI(node, {ScreenOf(node), {1, 1}});
  return PlaceUI(node, UIPlacementOf(*node.parent()));
}

Rect UIRectOf(const Node& node) {
  return UIPlacementOf(node).rect;
}

void RectTransform::Register(TypeRegistry& registry) {
  registry.Add<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace vt
