/*
 * Starts an endless run in one of two scenes, or plays back the kept record. A start button clicks
 * and saves at once, and the scene change follows through Invoke half a second later.
 */
#include "Script/Menu/UI_InfinitePlay.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSaveMain.h"

namespace {
void ClickAndSave() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  SystemSaveMain::TrySave();  // a failed save is told on screen; the play starts anyway
}
}  // namespace

void UI_InfinitePlay::But_GoPlay3() {
  ClickAndSave();
  // The method is given by name as text, so this string must change along with GoPlay3 and its
  // registration.
  Invoke("GoPlay3", 0.5f);
}

void UI_InfinitePlay::But_GoPlay5() {
  ClickAndSave();
  Invoke("GoPlay5", 0.5f);
}

void UI_InfinitePlay::GoPlay3() {
  engine().scenes().LoadScene("Infinite3");
}
void UI_InfinitePlay::GoPlay5() {
  engine().scenes().LoadScene("Infinite5");
}

void UI_InfinitePlay::Start() {
  vt::Replays* replays = engine().replays();
  // Looked up once at Start; the button stays hidden when there is no replay service or no replay
  // called "record".
  if (vt::Node* watch = node().Find("WatchRecord"))
    watch->SetActive(replays && replays->Has("record"));
}

// Unlike the two start buttons, this one neither saves nor waits.
void UI_InfinitePlay::But_WatchRecord() {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  if (vt::Replays* replays = engine().replays()) replays->Watch("record", "Menu");
}

void UI_InfinitePlay::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_InfinitePlay>("UI_InfinitePlay")
      .Operation("But_GoPlay3", &UI_InfinitePlay::But_GoPlay3)
      .Operation("But_GoPlay5", &UI_InfinitePlay::But_GoPlay5)
      .Operation("GoPlay3", &UI_InfinitePlay::GoPlay3)
      .Operation("GoPlay5", &UI_InfinitePlay::GoPlay5)
      .Operation("But_WatchRecord", &UI_InfinitePlay::But_WatchRecord);
}
