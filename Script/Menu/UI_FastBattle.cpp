/*
 * Passes the start, the frame updates and the two buttons of the fast battle switch on to the
 * shared SettingSwitch.
 */
#include "Script/Menu/UI_FastBattle.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

void UI_FastBattle::Start() {
  switch_.Show(Button_FastON, Button_FastOFF);
}

void UI_FastBattle::Update() {
  switch_.Follow(Button_FastON, Button_FastOFF);
}

// This face is visible while the setting is on, so pressing it passes false; the other one passes
// true.
void UI_FastBattle::But_FastON() {
  switch_.Set(false, Button_FastON, Button_FastOFF);
}

void UI_FastBattle::But_FastOFF() {
  switch_.Set(true, Button_FastON, Button_FastOFF);
}

void UI_FastBattle::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_FastBattle>("UI_FastBattle")
      .Field("Button_FastON", &UI_FastBattle::Button_FastON)
      .Field("Button_FastOFF", &UI_FastBattle::Button_FastOFF)
      .Operation("But_FastON", &UI_FastBattle::But_FastON)
      .Operation("But_FastOFF", &UI_FastBattle::But_FastOFF);
}
