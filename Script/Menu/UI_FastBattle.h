#pragma once
// The fast battle switch of the settings page (快速战斗): turns run quicker in play (BattleSpeed).
// It works as every switch of our own settings file does (SettingSwitch).

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Script/Data/SceneLink.h"
#include "Script/Menu/SettingSwitch.h"

namespace vt {
class TypeRegistry;
}

class UI_FastBattle : public vt::Component {
 public:
  SceneLink<vt::Node> Button_FastON;
  SceneLink<vt::Node> Button_FastOFF;

  void Start() override;
  void Update() override;

  void But_FastON();
  void But_FastOFF();

  static void Register(vt::TypeRegistry& registry);

 private:
  SettingSwitch switch_{&SettingsData::fastBattle};
};
