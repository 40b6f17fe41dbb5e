/*
 * Plays the music and the sound effects, and keeps their on/off switches in the save record. Play
 * and PlayFX check a request and start the routine Sound_GO, which waits out the delay, adds an
 * audio source to this node, lists it in list_Sound for the clip's length and then destroys it.
 * That list is how a clip already sounding is kept from starting again. Awake has to run first, as
 * it sets _Self and finds the music source.
 */
#include "Script/Audio/Muisc_Sound.h"

#include <algorithm>

#include "Engine/AudioClip.h"
#include "Engine/AudioSource.h"

#include "Engine/ClassState.h"
#include "Engine/Engine.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources.h"
#include "Engine/TypeRegistry.h"
#include "Script/Data/SceneLink.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Menu/SettingsSave.h"

vt::Ref<Muisc_Sound> Muisc_Sound::_Self;

const std::vector<std::string>& SoundType::All() {
  static const std::vector<std::string> names = {CLICK,         CLICK_Paper,         TILE_Delete,
                                                 ENEMY_Injured, ENEMY_InjuredArmour, KaKaKa,
                                                 ENEMY_Die,     STAGE_Clear};
  return names;
}

namespace {
// The settings live in the save record; without a loaded record there is nothing to honour.
bool MusicOn() {
  return SystemSaveMain::mySave && SystemSaveMain::mySave->Music_Key;
}
bool SoundOn() {
  return SystemSaveMain::mySave && SystemSaveMain::mySave->Sound_Key;
}
}  // namespace

void Muisc_Sound::Awake() {
  _Self = this;
  MuiseFile = GetComponent<vt::AudioSource>();
}

// Brings the music source in line with the saved switch. Without a save record MusicOn is false,
// so music already playing is stopped.
void Muisc_Sound::Start() {
  vt::AudioSource* music = MuiseFile.get();
  if (!music) return;
  if (MusicOn() && !music->isPlaying()) music->Play();
  if (!MusicOn() && music->isPlaying()) music->Stop();
}

// The music starts even without a save record; only storing the switch needs one.
void Muisc_Sound::Muise_ON() {
  if (vt::AudioSource* music = MuiseFile.get()) music->Play();
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Music_Key = true;
  SaveSettingNow();
}

void Muisc_Sound::Muise_OFF() {
  if (vt::AudioSource* music = MuiseFile.get()) music->Stop();
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Music_Key = false;
  SaveSettingNow();
}

void Muisc_Sound::Sound_ON() {
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Sound_Key = true;
  SaveSettingNow();
}

// Effects already sounding play to their end, since the switch is read when an effect is requested
// and not while it plays.
void Muisc_Sound::Sound_OFF() {
  if (!SystemSaveMain::mySave) return;
  SystemSaveMain::mySave->Sound_Key = false;
  SaveSettingNow();
}

bool Muisc_Sound::IsPlaying(const vt::AudioClip& clip) {
  for (const auto& source : list_Sound) {
    vt::AudioSource* s = source.get();
    // Clips are compared by address, so two requests match only when they hold the same clip
    // object.
    if (s && s->loadedClip().get() == &clip) return true;
  }
  return false;
}

void Muisc_Sound::Play(const std::string& S_Name, float PlayTime) {
  if (!SoundOn()) return;
  std::shared_ptr<const vt::AudioClip> clip = engine().resources().LoadClip("Sound/" + S_Name);
  if (!clip) {
    engine().log().Warning("无法载入－－－－声音:" + S_Name);
    return;
  }
  // The limit counts effects already sounding, not those still waiting out their delay. PlayFX
  // does not test it, though its sources take up places in the list.
  if (list_Sound.size() >= kMaxSounds) return;
  if (IsPlaying(*clip)) return;
  StartRoutine(Sound_GO(std::move(clip), PlayTime));
}

void Muisc_Sound::PlayFX(std::shared_ptr<const vt::AudioClip> SoundFile, float PlayTime) {
  if (!SoundFile || !SoundOn()) return;
  if (IsPlaying(*SoundFile)) return;
  StartRoutine(Sound_GO(std::move(SoundFile), PlayTime));
}

vt::Routine Muisc_Sound::Sound_GO(std::shared_ptr<const vt::AudioClip> clip, float PlayTime) {
  if (!SoundOn() || !clip) co_return;
  co_await vt::WaitForSeconds(PlayTime);
  // Checked again because a clip enters list_Sound only after its delay. Two requests at 0 and 0.2
  // seconds, both with a delay of 0.5, pass the first check; at 0.7 the second finds the clip
  // playing, if it lasts longer than 0.2 seconds, and gives up.
  if (IsPlaying(*clip)) co_return;
  vt::AudioSource* source = node().AddComponent<vt::AudioSource>();
  source->SetClip(clip);
  source->Play();
  // The source may be gone before the wait ends, so the routine holds a Ref across it instead of
  // the bare pointer, and uses the same Ref to find its entry in the list.
  vt::Ref<vt::AudioSource> held(source);
  list_Sound.push_back(held);
  // The clip plays in real time, however fast or slow the game's clock runs.
  co_await vt::WaitForRealSeconds(clip->length);
  list_Sound.erase(std::remove(list_Sound.begin(), list_Sound.end(), held), list_Sound.end());
  vt::Destroy(held.get());
}

void Muisc_Sound::Register(vt::TypeRegistry& registry) {
  registry.Add<Muisc_Sound>("Muisc_Sound")
      .Property(
          "MuiseFile", [](const Muisc_Sound& m) { return RefName(m.MuiseFile); },
          [](Muisc_Sound&, const vt::Json& j) { RefuseData(j); })
      // The effects playing now, by their clips' paths (null for a source that is gone).
      .Property(
          "list_Sound",
          [](const Muisc_Sound& m) {
            vt::Json out = vt::Json::array();
            for (const auto& source : m.list_Sound)
              out.push_back(source ? vt::Json(source->clip) : vt::Json(nullptr));
            return out;
          },
          [](Muisc_Sound&, const vt::Json& j) { RefuseData(j); })
      .Operation("Muise_ON", &Muisc_Sound::Muise_ON)
      .Operation("Muise_OFF", &Muisc_Sound::Muise_OFF)
      .Operation("Sound_ON", &Muisc_Sound::Sound_ON)
      .Operation("Sound_OFF", &Muisc_Sound::Sound_OFF);
  // _Self is static and outlives any one component, so a reset of the class state has to clear it.
  vt::ClassState::OnReset("Muisc_Sound", [] { _Self = nullptr; });
}
