/*
 * Picks one clip when the component starts and passes it with its delay to the sound manager,
 * which does the waiting and playing. Without a save record, with sound off or with no clips
 * listed, nothing is loaded or drawn.
 */
#include "Script/Audio/FX_Sound.h"

#include <memory>

#include "Engine/AudioClip.h"
#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"
#include "Script/Audio/Muisc_Sound.h"
#include "Script/Data/SystemSaveMain.h"

void FX_Sound::Start() {
  if (!SystemSaveMain::mySave || !SystemSaveMain::mySave->Sound_Key || SoundFX.empty()) return;
  // A single clip needs no draw, so an effect's sound never shifts the game's random numbers.
  const int pick =
      SoundFX.size() > 1 ? engine().random().Range(0, static_cast<int>(SoundFX.size())) : 0;
  // A null clip needs no test here, since PlayFX returns at once on one.
  std::shared_ptr<const vt::AudioClip> clip =
      engine().resources().LoadClip(SoundFX[static_cast<size_t>(pick)]);
  if (Muisc_Sound* sound = Muisc_Sound::Self()) sound->PlayFX(clip, PlayTime);
}

void FX_Sound::Register(vt::TypeRegistry& registry) {
  registry.Add<FX_Sound>("FX_Sound")
      .Field("PlayTime", &FX_Sound::PlayTime)
      .Field("SoundFX", &FX_Sound::SoundFX);
}
