#pragma once
// The counters over a hero figure: the power it has charged this turn, and its skill charge on a
// small icon. A counter of zero or less is hidden; both start hidden.

#include "Engine/Component.h"
#include "Engine/Node.h"
#include "Engine/TextMesh.h"
#include "Script/Data/SceneLink.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class RenPowText : public vt::Component {
 public:
  SceneLink<vt::TextMesh> txt;       // the power counter
  SceneLink<vt::Node> Ico;           // the skill icon, holding the skill counter
  SceneLink<vt::TextMesh> Skilltxt;  // the skill counter

  void Start() override;

  void ShowText(int Pow);
  void ShowSkillText(int Pow);

  static void Register(vt::TypeRegistry& registry);
};
