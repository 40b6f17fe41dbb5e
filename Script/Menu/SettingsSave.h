#pragma once
// A settings switch (music, sound, vibration) writes the record at once. Every scene with the
// save holder reloads the record from the file when it loads, so a switch that only changed the
// record in memory would be undone by the next scene change. A write that fails is told on
// screen and leaves the record marked unwritten, so the next scene keeps it and the next save
// that succeeds writes it; play goes on.

#include "Script/Data/SystemSaveMain.h"

inline void SaveSettingNow() {
  SystemSaveMain::TrySave();
}
