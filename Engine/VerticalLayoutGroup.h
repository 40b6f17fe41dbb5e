#pragma once
// Stacks the active children of its node from the top of its rectangle down: the first child's
// top edge `paddingTop` below the group's top, each next one `spacing` below the one before (in
// reference units). With `childHeight` above 0 every child gets that height; at 0 each keeps its
// own. Children keep their horizontal placement. The engine lays out every group each frame,
// before input is handled and before drawing.

#include "Engine/Component.h"

namespace vt {

class TypeRegistry;

class VerticalLayoutGroup : public Component {
 public:
  float spacing = 0;
  float paddingTop = 0;
  float childHeight = 0;

  void Layout();

  void Awake() override;
  void OnDestroy() override;

  static void Register(TypeRegistry& registry);
};

}  // namespace vt
