/*
 * Ties the two faces of the hints switch to the shared SettingSwitch, which reads, changes and
 * saves the setting.
 */
#include "Script/Menu/UI_Hints.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

void UI_Hints::Start() {
  switch_.Show(Button_HintsON, Button_HintsOFF);
}

void UI_Hints::Update() {
  switch_.Follow(Button_HintsON, Button_HintsOFF);
}

// Named after the face that is pressed, not the result: pressing ON turns the hints off.
void UI_Hints::But_HintsON() {
  switch_.Set(false, Button_HintsON, Button_HintsOFF);
}

void UI_Hints::But_HintsOFF() {
  switch_.Set(true, Button_HintsON, Button_HintsOFF);
}

void UI_Hints::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_Hints>("UI_Hints")
      .Field("Button_HintsON", &UI_Hints::Button_HintsON)
      .Field("Button_HintsOFF", &UI_Hints::Button_HintsOFF)
      .Operation("But_HintsON", &UI_Hints::But_HintsON)
      .Operation("But_HintsOFF", &UI_Hints::But_HintsOFF);
}
