/*
 * Shows and hides the chapter entries of a volume by switching their nodes on and off. Open works
 * across the whole menu, while setONOFF and Colse touch this volume alone.
 */
#include "Script/Menu/UI_Show_Volume.h"

#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Menu/MainMenu.h"
#include "Script/Menu/UI_Show_Chapter.h"

void UI_Show_Volume::setONOFF(bool key) {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  for (const auto& entry : chapter)
    if (UI_Show_Chapter* c = entry.get()) c->node().SetActive(key);
}

void UI_Show_Volume::Open() {
  // The loop covers this volume too, so it has to run before the list is shown; run afterwards, it
  // would hide the entries just opened.
  if (MainMenu* menu = MainMenu::Self())
    for (const auto& volume : menu->volumes)
      if (UI_Show_Volume* v = volume.get()) v->setONOFF(false);
  // A volume without chapters still closes the others, but its OpenKey does not flip.
  if (chapter.empty()) return;
  OpenKey = !OpenKey;
  setONOFF(OpenKey);
}

void UI_Show_Volume::Colse() {
  setONOFF(false);
}

void UI_Show_Volume::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_Show_Volume>("UI_Show_Volume")
      .Field("VolumeName", &UI_Show_Volume::VolumeName)
      .Field("OpenKey", &UI_Show_Volume::OpenKey)
      .Property(
          "chapter", [](const UI_Show_Volume& v) { return RefNames(v.chapter); },
          [](UI_Show_Volume&, const vt::Json& j) { RefuseData(j); })
      .Operation("Open", &UI_Show_Volume::Open)
      .Operation("Colse", &UI_Show_Volume::Colse);
}
