#pragma once
// The answer to a move that made no run: the dragged line, once settled in its new cells, shakes
// briefly along its own direction (a quick "no" of the head) before the turn it still costs
// goes on. One on each tile of the line; it ends with the tile exactly in its cell and removes
// itself. The wobble is a fading sine on the scaled clock: it draws nothing from the random
// generator, so a play's course is the same with or without it.

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {
class TypeRegistry;
}

class LineShake : public vt::Component {
 public:
  vt::Vector3 centre{0, 0, 0};  // the tile's cell, in world units
  vt::Vector3 along{1, 0, 0};   // the line's direction
  float delay = 0.1f;           // the wait while the line eases into its cells
  float time = 0.35f;           // the shake itself
  float amplitude = 0.12f;      // in cells

  // Shakes the tile of `node` around `centre` along the row (`row` true) or the column.
  static LineShake* On(vt::Node& node, const vt::Vector3& centre, bool row);

  void Update() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  float elapsed_ = 0;
};
