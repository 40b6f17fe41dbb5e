#pragma once
// Plays a clip. Play() starts it through the platform; isPlaying() is true from Play until the
// clip's length has passed on the real-time clock (the engine's realtime(), so sounds go on
// while the game is paused), or until Stop(). A looping source plays until Stop(). A source
// destroyed while playing stops its sound.
//
// Fields: `clip` (resource path of the sound, "Sound/Click"), `loop`, `volume` (0..1),
// `playOnAwake` (start in Awake; on by default, as for any sound placed in a scene).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/AudioClip.h"
#include "Engine/Component.h"

namespace vt {

class TypeRegistry;

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = true;

  // Starts the clip from its beginning (a playing one is stopped first). Does nothing, and says
  // so in the log, when the clip cannot be loaded.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `clip` once on its own, leaving this source's clip alone.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

  // Uses an already loaded clip (its path goes into `clip`).
  void SetClip(std::shared_ptr<const AudioClip> clip);
  // The loaded clip (loaded on first need; nullptr if it cannot be).
  std::shared_ptr<const AudioClip> loadedClip();

  void Awake() override;
  void OnDestroy() override;

  static void Register(TypeRegistry& registry);

 private:
  struct OneShot {
    uint64_t id;
    double endsAt;
  };
  std::shared_ptr<const AudioClip> loaded_;
  std::vector<OneShot> oneShots_;
  uint64_t soundId_ = 0;   // the platform's id of the playing sound; 0: none
  double startedAt_ = 0;   // realtime when it started
  double playLength_ = 0;  // seconds it plays for
};

}  // namespace vt
