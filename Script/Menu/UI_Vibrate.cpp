/*
 * Writes the vibration choice into the save record and saves it; each handler is named after the
 * face that was pressed, not the state it sets.
 */
#include "Script/Menu/UI_Vibrate.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Menu/SettingsSave.h"

void UI_Vibrate::Button_VibrateON() {
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Vibrate_Key = false;
  SaveSettingNow();
}

void UI_Vibrate::Button_VibrateOFF() {
  // Without a record nothing changes, and the sample vibration is skipped too.
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Vibrate_Key = true;
  engine().platform().Vibrate();
  SaveSettingNow();
}

void UI_Vibrate::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_Vibrate>("UI_Vibrate")
      .Operation("Button_VibrateON", &UI_Vibrate::Button_VibrateON)
      .Operation("Button_VibrateOFF", &UI_Vibrate::Button_VibrateOFF);
}
