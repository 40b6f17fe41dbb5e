#pragma once
// A settings switch (music, sound, vibration) writes the record at once. Every scene with the
// save holder reloads the record from the file when it loads, so a switch that only changed the
// record in memory would be undone by the next scene change. A write that fails leaves the
// setting changed in memory for this scene and says so in the log; play goes on.

#include <string>

#include "Engine/Engine.h"
#include "Engine/Files.h"
#include "Script/SystemSaveMain.h"

inline void SaveSettingNow() {
  if (!SystemSaveMain::mySave) return;
  try {
    SystemSaveMain::SaveGameDate();
  } catch (const vt::IoError& e) {
    if (vt::Engine* engine = vt::Engine::TryGet())
      engine->log().Error(std::string("the setting could not be saved: ") + e.what());
  }
}
