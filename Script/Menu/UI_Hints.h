#pragma once
// The hints switch of the settings page (提示): the hint for a stuck player (MoveHint) and the
// first play's tips (TutorialHand, TileTips).
// It works as every switch of our own settings file does (SettingSwitch).

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Script/Data/SceneLink.h"
#include "Script/Menu/SettingSwitch.h"

namespace vt {
class TypeRegistry;
}

class UI_Hints : public vt::Component {
 public:
  SceneLink<vt::Node> Button_HintsON;
  SceneLink<vt::Node> Button_HintsOFF;

  void Start() override;
  void Update() override;

  void But_HintsON();
  void But_HintsOFF();

  static void Register(vt::TypeRegistry& registry);

 private:
  SettingSwitch switch_{&SettingsData::hints};
};
