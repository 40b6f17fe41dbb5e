#pragma once

// A set of enemy positions for one stage: up to seven markers, marker i being the place (and the
// parent) of the enemy in slot i, and the field of view the scene camera takes while the set is
// in place. The markers carry a small mesh so that they can be seen while a set is laid out; the
// spawner switches those meshes off when it places the set.
//
// In a prefab the markers are links, given as node paths below the set's node:
//   { "type": "PosGourp", "fields": { "cameraFOV": 38, "pos": ["P0", "P1", "P2"] } }
// An empty path ("") leaves its entry empty, a hole the spawner skips.

#include <vector>

#include "Engine/Component.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class Node;
class TypeRegistry;
}  // namespace vt

class PosGourp : public vt::Component {
 public:
  float cameraFOV = 35;
  // The markers, slot by slot.
  std::vector<SceneLink<vt::Node>> pos;

  static void Register(vt::TypeRegistry& registry);
};
