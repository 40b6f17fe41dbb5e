#include "Engine/RectTransform.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {

Rect RectTransform::RectIn(const Rect& parent, float scale) const {
  const Vector2 origin(parent.x, parent.y), extent(parent.width, parent.height);
  const Vector2 size = (anchorMax - anchorMin) * extent + sizeDelta * scale;
  // The spot the pivot sits at: the point of the anchor rectangle at the pivot's fractions,
  // moved by the anchored position.
  const Vector2 anchorLo = origin + anchorMin * extent, anchorHi = origin + anchorMax * extent;
  const Vector2 spot = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition * scale;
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

Rect RectOf(const Node& node, float scale) {
  if (node.GetComponent<Canvas>()) return ScreenOf(node);
  const Rect parent = node.parent() ? RectOf(*node.parent(), scale) : ScreenOf(node);
  if (const auto* rt = node.GetComponent<RectTransform>()) return rt->RectIn(parent, scale);
  return parent;
}
}  // namespace

Rect UIRectOf(const Node& node) {
  return RectOf(node, UIScaleOf(node));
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
