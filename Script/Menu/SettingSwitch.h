#pragma once
// What the settings page's switches for our own settings file share: the ON face shows while the
// setting is on, so pressing it turns the setting off, and pressing the OFF face turns it on. The
// setting is written at once, and the faces follow it however it changed (the automation's
// set_settings, a replay putting settings back).

#include "Engine/Node.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SceneLink.h"
#include "Script/Data/SystemSettings.h"

class SettingSwitch {
 public:
  explicit SettingSwitch(bool SettingsData::*setting) : setting_(setting) {}

  // Shows the face of the setting as it is now, if that is not the face shown.
  void Follow(const SceneLink<vt::Node>& on, const SceneLink<vt::Node>& off) {
    if (shown_ != (Value() ? 1 : 0)) Show(on, off);
  }
  void Show(const SceneLink<vt::Node>& on, const SceneLink<vt::Node>& off) {
    const bool value = Value();
    if (vt::Node* face = on.get()) face->SetActive(value);
    if (vt::Node* face = off.get()) face->SetActive(!value);
    shown_ = value ? 1 : 0;
  }
  void Set(bool value, const SceneLink<vt::Node>& on, const SceneLink<vt::Node>& off) {
    if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);
    SystemSettings::Get().*setting_ = value;
    SystemSettings::Save();  // a write that fails is logged; the setting holds for this process
    Show(on, off);
  }

 private:
  bool Value() const { return SystemSettings::Get().*setting_; }
  bool SettingsData::*setting_;
  int shown_ = -1;  // the setting the faces show, -1 before the first look
};
