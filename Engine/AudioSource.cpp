/*
 * Starts and stops sounds on the platform and judges from the real-time clock whether they are
 * still playing. The main sound is tracked by one id, its start time and its length, while
 * one-shots are kept in a list with their end times so that OnDestroy can stop them.
 */
#include "Engine/AudioSource.h"

#include "Engine/Engine.h"
#include "Engine/TypeRegistry.h"

namespace vt {
namespace {
// Sound ids are unique in the process, so no two engines' sounds ever share one.
uint64_t NextSoundId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioSource::loadedClip() {
  if (clip.empty()) return nullptr;
  // Changing the clip field makes the cached path differ, so the new sound is loaded on the next
  // call.
  if (!loaded_ || loaded_->path != clip) loaded_ = engine().resources().LoadClip(clip);
  return loaded_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
  loaded_ = std::move(c);
  clip = loaded_ ? loaded_->path : std::string();
}

void AudioSource::Play() {
  // Comes before the load, so a clip that cannot be found still silences the old sound and leaves
  // the id at 0.
  Stop();
  const std::shared_ptr<const AudioClip> c = loadedClip();
  if (!c) {
    engine().log().Warning("AudioSource on " + node().name + ": there is no sound \"" + clip +
                           "\"");
    return;
  }
  soundId_ = NextSoundId();
  startedAt_ = engine().time().realtimeExact();
  playLength_ = c->length;
  engine().platform().StartSound(soundId_, *c, loop, volume);
}

bool AudioSource::isPlaying() const {
  if (soundId_ == 0) return false;
  return loop || engine().time().realtimeExact() - startedAt_ < playLength_;
}

void AudioSource::Stop() {
  // A sound that has run its length needs no stop call; only its id is dropped.
  if (soundId_ != 0 && isPlaying()) engine().platform().StopSound(soundId_);
  soundId_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
  if (!c) return;
  const double now = engine().time().realtimeExact();
  // Finished one-shots are cleared out here, which keeps the list from growing with every call.
  std::erase_if(oneShots_, [now](const OneShot& s) { return s.endsAt <= now; });
  const uint64_t id = NextSoundId();
  oneShots_.push_back({id, now + c->length});
  engine().platform().StartSound(id, *c, false, volume * volumeScale);
}

void AudioSource::Awake() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDestroy() {
  Stop();
  const double now = engine().time().realtimeExact();
  for (const OneShot& s : oneShots_)
    if (s.endsAt > now) engine().platform().StopSound(s.id);
  oneShots_.clear();
}

void AudioSource::Register(TypeRegistry& registry) {
  registry.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace vt
