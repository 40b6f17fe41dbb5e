#pragma once
// Sound through SDL2_mixer. The engine says when a sound starts and stops; here it is heard.
// Every clip is loaded whole once and played on a mixer channel of its own (32 of them), so
// effects never cut each other off. A looping clip (the music) fades in over kFadeMs when it
// starts and out over kFadeMs when it stops, on its channel, so the music of the next scene
// fades in while the last one fades out. With no audio device the game runs silent: one line in
// the log, and every call does nothing.

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>

namespace vt {

struct AudioClip;
class Log;

class SdlAudio {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kFadeMs = 300;       // the music's fade in and out
  static constexpr int kEffectStopMs = 20;  // an effect stopped early ends without a click

  explicit SdlAudio(Log& log);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool available() const { return open_; }
  // The mixer channel sound `id` was started on; -1 when it is not known (never started, stopped,
  // or its channel taken by a later sound).
  int ChannelOf(uint64_t id) const;
  void Start(uint64_t id, const AudioClip& clip, bool loop, float volume);
  void Stop(uint64_t id);
  // Paused by the game (`byGame`) or because the window went to the background; sound plays
  // only when neither holds.
  void SetPaused(bool byGame, bool inBackground);

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);

  Log& log_;
  bool open_ = false;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<uint64_t, int> channelOf_;  // sound id -> the channel it was started on
  uint64_t channelId_[kChannels] = {};
  bool looping_[kChannels] = {};
  bool byGame_ = false, inBackground_ = false;
};

}  // namespace vt
