#pragma once
// Sits on the corridor's wall piece: how long one piece is along the depth axis (the corridor
// repeats it end to end) and the fog colour that blends the far end of the corridor away.

#include "Engine/Component.h"
#include "Engine/Math.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class SceneWall : public vt::Component {
 public:
  float WallLong = 18;
  vt::Color fogColor{0, 0, 0, 1};

  static void Register(vt::TypeRegistry& registry);
};
