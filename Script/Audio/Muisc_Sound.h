#pragma once

// The game's sound manager: the background music on the audio source of its own node, and short
// effects played by name, each on an audio source of its own that is removed again when the
// effect is over. It honours the player's settings Music_Key and Sound_Key of the save record.
//
// Every scene that plays sounds holds one (the prefab "Common/Sound" with the menu's music in the
// menu, "Common/SoundPlay" with the music of a play in the plays); the most recently created
// one is reached through Muisc_Sound::Self(), which reads as nullptr once it is gone, so callers
// check it:
//
//   if (auto* sound = Muisc_Sound::Self()) sound->Play(SoundType::CLICK, 0);

#include <memory>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Object.h"
#include "Engine/Routine.h"

namespace vt {
class TypeRegistry;
struct AudioClip;
class AudioSource;
}  // namespace vt

// The names of the effects the game plays; the clip of effect N is the resource "Sound/" + N.
struct SoundType {
  static inline const std::string CLICK = "CLICK";
  static inline const std::string CLICK_Paper = "CLICK_Paper";
  static inline const std::string TILE_Delete = "TILE_Delete";
  static inline const std::string ENEMY_Injured = "ENEMY_Injured";
  static inline const std::string ENEMY_InjuredArmour = "ENEMY_InjuredArmour";
  static inline const std::string KaKaKa = "KaKaKa";
  // An enemy falls; the enemies of a stage are cleared and the party walks on.
  static inline const std::string ENEMY_Die = "ENEMY_Die";
  static inline const std::string STAGE_Clear = "STAGE_Clear";

  // Every name above, in this order (the content generator makes one clip per name).
  static const std::vector<std::string>& All();
};

class Muisc_Sound : public vt::Component {
 public:
  // At most this many effects sound at once through Play.
  static constexpr size_t kMaxSounds = 20;

  // The music source: the audio source on the manager's own node, found at creation.
  vt::Ref<vt::AudioSource> MuiseFile;
  // The effect sources playing now, in the order they started.
  std::vector<vt::Ref<vt::AudioSource>> list_Sound;

  // The manager most recently created; nullptr once it is destroyed.
  static Muisc_Sound* Self() { return _Self.get(); }

  // Plays the effect named S_Name after PlayTime seconds of game time: nothing when sound is
  // off; a missing clip is logged; dropped when 20 effects are playing or this one already is.
  void Play(const std::string& S_Name, float PlayTime);
  // Plays a given clip after PlayTime seconds (effects that carry their own clips): nothing
  // when the clip is absent, sound is off or the clip is playing already. No limit of 20.
  void PlayFX(std::shared_ptr<const vt::AudioClip> SoundFile, float PlayTime);

  // The settings controls of the menu: music on/off (recorded in Music_Key), effects on/off
  // (Sound_Key). Each writes the record at once, so the choice outlives the next scene load.
  void Muise_ON();
  void Muise_OFF();
  void Sound_ON();
  void Sound_OFF();

  void Awake() override;
  void Start() override;

  static void Register(vt::TypeRegistry& registry);

 private:
  // The effect routine: waits PlayTime, plays the clip on a source of its own for the clip's
  // length, then removes that source.
  vt::Routine Sound_GO(std::shared_ptr<const vt::AudioClip> clip, float PlayTime);
  // True if an effect source in list_Sound plays `clip`.
  bool IsPlaying(const vt::AudioClip& clip);

  static vt::Ref<Muisc_Sound> _Self;
};
