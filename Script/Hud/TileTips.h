#pragma once
// One line for each tile a new player has not met yet: the first time the board opens with a
// special tile on it, a line says what it does, and the same for the first five-run tile. Each
// is shown once ever (the settings file remembers "specialTile" and "fiveRunTile"), until the
// next move or for `time` seconds. Off when the player turned tips off.

#include <string>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
class Node;
}  // namespace vt

class TileTips : public vt::Component {
 public:
  SceneLink<vt::Node> Line;  // a node with a TextMesh
  float time = 6;            // seconds a line stays at most

  static constexpr const char* kSpecialTip = "specialTile";
  static constexpr const char* kFiveTip = "fiveRunTile";

  void Start() override;
  void Update() override;

  // The line shown now ("" when none), for the automation and tests.
  const std::string& shown() const { return shown_; }

  static void Register(vt::TypeRegistry& registry);

 private:
  void Show(const std::string& text);

  std::string shown_;
  float left_ = 0;
};
