#pragma once
// The fast battle switch of the settings page (快速战斗): turns run quicker in play (BattleSpeed).
// Like the other switches, its ON face shows while the setting is on, so pressing it turns the
// setting off, and pressing the OFF face turns it on. The setting lives in the settings file of
// our own and is written at once; the faces follow the setting however it changed.

#include "Engine/Component.h"
#include "Engine/FieldCodec.h"
#include "Engine/Node.h"
#include "Script/Data/SceneLink.h"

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
  void Set(bool on);
  void ShowFaces();
  int shown_ = -1;  // the setting the faces show, -1 before the first look
};
