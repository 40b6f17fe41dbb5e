#include "Platform/Sdl/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Engine/AudioClip.h"
#include "Engine/Log.h"

namespace vt {
namespace {
// The sound libraries under SDL print their own complaints to standard error when there is no
// device (ALSA prints eight lines); the game says it once in its log instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudio::SdlAudio(Log& log) : log_(log) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.Warning(std::string("No sound: there is no audio device (") + SDL_GetError() +
                 "); the game runs silent.");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Warning(std::string("No sound: the audio device does not open (") + Mix_GetError() +
                 "); the game runs silent.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
  if (!chunk) log_.Warning("The sound \"" + clip.path + "\" does not play: " + Mix_GetError());
  chunks_.emplace(clip.path, chunk);
  return chunk;
}

void SdlAudio::Start(uint64_t id, const AudioClip& clip, bool loop, float volume) {
  if (!open_) return;
  if (loop && (!music_ || !Mix_PlayingMusic() || musicId_ == id)) {
    // The music: streamed, looping, one at a time.
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
    // The browser build ships the music compressed, as OGG Vorbis beside a WAV header (which
    // tells the engine its length): that copy plays when it is there.
    std::filesystem::path file = clip.file;
    if (std::filesystem::path ogg = std::filesystem::path(file).replace_extension(".ogg");
        std::filesystem::exists(ogg))
      file = ogg;
    music_ = Mix_LoadMUS(file.c_str());
    if (!music_) {
      log_.Warning("The music \"" + clip.path + "\" does not play: " + Mix_GetError());
      return;
    }
    musicId_ = id;
    Mix_VolumeMusic(MixVolume(volume));
    Mix_PlayMusic(music_, -1);
    if (paused_) Mix_PauseMusic();
    return;
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel busy: the sound is dropped, which the player will not miss among 32.
    return;
  }
  // A channel reused: the sound it played before has ended, forget its id.
  if (channel < kChannels && channelId_[channel] != 0) channelOf_.erase(channelId_[channel]);
  if (channel < kChannels) channelId_[channel] = id;
  channelOf_[id] = channel;
  Mix_Volume(channel, MixVolume(volume));
  if (paused_) Mix_Pause(channel);
}

void SdlAudio::Stop(uint64_t id) {
  if (!open_) return;
  if (music_ && musicId_ == id) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicId_ = 0;
    return;
  }
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  const int channel = it->second;
  channelOf_.erase(it);
  if (channel < kChannels && channelId_[channel] == id) {
    channelId_[channel] = 0;
    Mix_HaltChannel(channel);
  }
}

void SdlAudio::SetPaused(bool byGame, bool inBackground) {
  byGame_ = byGame;
  inBackground_ = inBackground;
  const bool paused = byGame_ || inBackground_;
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace vt
