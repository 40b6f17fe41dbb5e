#include "Script/Menu/UI_FastBattle.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSettings.h"

void UI_FastBattle::Start() {
  ShowFaces();
}

void UI_FastBattle::Update() {
  if (shown_ != (SystemSettings::Get().fastBattle ? 1 : 0)) ShowFaces();
}

void UI_FastBattle::ShowFaces() {
  const bool on = SystemSettings::Get().fastBattle;
  if (vt::Node* face = Button_FastON.get()) face->SetActive(on);
  if (vt::Node* face = Button_FastOFF.get()) face->SetActive(!on);
  shown_ = on ? 1 : 0;
}

void UI_FastBattle::Set(bool on) {
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
  SystemSettings::Get().fastBattle = on;
  SystemSettings::Save();  // a write that fails is logged; the setting holds for this process
  ShowFaces();
}

void UI_FastBattle::But_FastON() {
  Set(false);
}

void UI_FastBattle::But_FastOFF() {
  Set(true);
}

void UI_FastBattle::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_FastBattle>("UI_FastBattle")
      .Field("Button_FastON", &UI_FastBattle::Button_FastON)
      .Field("Button_FastOFF", &UI_FastBattle::Button_FastOFF)
      .Operation("But_FastON", &UI_FastBattle::But_FastON)
      .Operation("But_FastOFF", &UI_FastBattle::But_FastOFF);
}
