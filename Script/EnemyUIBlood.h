#pragma once
// One enemy bar widget: its hit-point slider, its armour slider and its countdown label. The HUD
// (MainUI) copies the first widget for the other six slots and reads these three from each.

#include "Engine/Component.h"
#include "Engine/Slider.h"
#include "Engine/Text.h"
#include "Script/SceneLink.h"

namespace vt {
class TypeRegistry;
}  // namespace vt

class EnemyUIBlood : public vt::Component {
 public:
  SceneLink<vt::Slider> blood;
  SceneLink<vt::Slider> shell;
  SceneLink<vt::Text> txt;

  static void Register(vt::TypeRegistry& registry);
};
