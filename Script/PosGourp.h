#pragma once

// A set of enemy positions for one stage: up to seven markers, marker i being the place (and the
// parent) of the enemy in slot i, and the field of view the scene camera takes while the set is
// in place. The markers carry a small mesh so that they can be seen while a set is laid out; the
// spawner switches those meshes off when it places the set.
//
// In a prefab the markers are given as node paths relative to the set's node:
//   { "type": "PosGourp", "fields": { "cameraFOV": 38, "pos": ["P0", "P1", "P2"] } }
// and are looked up when the set is built (Awake). A path that names no node leaves its entry
// empty (a hole the spawner skips).

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Object.h"

namespace vt {
class Node;
class TypeRegistry;
}  // namespace vt

class PosGourp : public vt::Component {
 public:
  float cameraFOV = 35;
  // The markers, slot by slot.
  std::vector<vt::Ref<vt::Node>> pos;

  void Awake() override;

  // The marker paths as authored (kept so that the field reads back as written).
  const std::vector<std::string>& posPaths() const { return posPaths_; }
  // Sets the marker paths and looks them up below this node.
  void SetPosPaths(std::vector<std::string> paths);

  static void Register(vt::TypeRegistry& registry);

 private:
  void Resolve();

  std::vector<std::string> posPaths_;
};
