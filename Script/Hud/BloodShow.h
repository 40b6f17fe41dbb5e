#pragma once
// The player's hit-point bar, in the board's view: a fill whose width is the share of hit points
// left, the numbers over it ("7/10", with "(-2)" while poisoned), and a bar picture that turns to
// the poisoned one while poison lasts. A hit shakes it (and the device).

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/MeshRenderer.h"
#include "Engine/Node.h"
#include "Engine/TextMesh.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class BloodShow : public vt::Component {
 public:
  SceneLink<vt::Node> BloodOBJ;               // the fill; its x scale is the share left
  SceneLink<vt::TextMesh> BloodTex;           // the numbers
  SceneLink<vt::MeshRenderer> bloodColorOBJ;  // the bar
  std::vector<std::string> T2D;               // bar pictures: 0 normal, 1 poisoned

  void Start() override;

  // Redraws the bar from the controller's hit points and poison.
  void Blood();
  // Shakes the bar (a running shake starts over) and vibrates when the player allows it.
  void Shake();

  static void Register(vt::TypeRegistry& registry);
};
