#pragma once
// Sound through SDL2_mixer. The engine says when a sound starts and stops; here it is heard.
// A looping clip (the music) streams from its file; other clips are loaded whole once and
// played on their own mixer channels (32 of them), so effects never cut each other off. With no
// audio device the game runs silent: one line in the log, and every call does nothing.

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

  explicit SdlAudio(Log& log);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool available() const { return open_; }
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
  Mix_Music* music_ = nullptr;
  uint64_t musicId_ = 0;
  bool byGame_ = false, inBackground_ = false;
};

}  // namespace vt
