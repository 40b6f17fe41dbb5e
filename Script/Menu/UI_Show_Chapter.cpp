/*
 * Carries the chosen chapter into the play scene through the save record: But_GoPlay writes the
 * three indexes there, and the play controller reads goVolume and goChapter back when it starts.
 */
#include "Script/Menu/UI_Show_Chapter.h"

#include "Engine/Engine.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSaveMain.h"

void UI_Show_Chapter::But_GoPlay() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  // The record must be filled before the scene loads. With no record the scene still loads, but
  // the choice is not passed on.
  if (SaveData* save = SystemSaveMain::mySave.get()) {
    save->nowLevel = nowLevel;
    save->goVolume = goVolume;
    save->goChapter = goChapter;
    SystemSaveMain::TrySave();  // a failed save is told on screen; the chapter starts anyway
  }
  // The call is looked up by name, so this string must match the operation registered below.
  Invoke("GoPlay", 0.5f);
}

void UI_Show_Chapter::GoPlay() {
  engine().scenes().LoadScene("Play");
}

void UI_Show_Chapter::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_Show_Chapter>("UI_Show_Chapter")
      .Field("nowLevel", &UI_Show_Chapter::nowLevel)
      .Field("goVolume", &UI_Show_Chapter::goVolume)
      .Field("goChapter", &UI_Show_Chapter::goChapter)
      .Field("ChapterName", &UI_Show_Chapter::ChapterName)
      .Field("ChapterCoin", &UI_Show_Chapter::ChapterCoin)
      .Operation("But_GoPlay", &UI_Show_Chapter::But_GoPlay)
      .Operation("GoPlay", &UI_Show_Chapter::GoPlay);
}
