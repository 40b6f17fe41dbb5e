/*
 * Pins each active child to the group's top edge and moves a running offset down by its height
 * plus spacing. Awake and OnDestroy enter the group in the UI system and take it out again.
 */
#include "Engine/VerticalLayoutGroup.h"

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/RectTransform.h"
#include "Engine/TypeRegistry.h"

namespace vt {

void VerticalLayoutGroup::Layout() {
  float top = paddingTop;
  for (const auto& child : node().children()) {
    if (!child->activeSelf() || child->IsDestroyRequested()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // Hang the child from the group's top edge; its horizontal placement stays as authored.
    rt->anchorMin.y = 1;
    rt->anchorMax.y = 1;
    rt->pivot.y = 1;
    if (childHeight > 0) rt->sizeDelta.y = childHeight;
    rt->anchoredPosition.y = -top;
    // With paddingTop 10, spacing 5 and heights 40 and 30, the children sit at -10 and -55, and
    // top ends at 90.
    top += rt->sizeDelta.y + spacing;
  }
}

void VerticalLayoutGroup::Awake() {
  engine().ui().Track(this);
}

void VerticalLayoutGroup::OnDestroy() {
  engine().ui().Untrack(this);
}

void VerticalLayoutGroup::Register(TypeRegistry& registry) {
  registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
      .Field("childHeight", &VerticalLayoutGroup::childHeight);
}

}  // namespace vt
