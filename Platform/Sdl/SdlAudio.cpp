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
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.path);
  if (it != chunks_.end()) return it->second;
  // The browser build ships the music compressed, as OGG Vorbis beside a WAV header (which
  // tells the engine its length): that copy plays when it is there.
  std::filesystem::path file = clip.file;
  std::error_code ec;
  if (std::filesystem::path ogg = std::filesystem::path(file).replace_extension(".ogg");
      std::filesystem::is_regular_file(ogg, ec))
    file = ogg;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) log_.Warning("The sound \"" + clip.path + "\" does not play: " + Mix_GetError());
  chunks_.emplace(clip.path, chunk);
  return chunk;
}

void SdlAudio::Start(uint64_t id, const AudioClip& clip, bool loop, float volume) {
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return;
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= kChannels) {
    // Every channel busy: the sound is dropped, which the player will not miss among 32.
    return;
  }
  // The volume first: a fade rises to the channel's volume as it is when the fade starts.
  Mix_Volume(channel, MixVolume(volume));
  const int started =
      loop ? Mix_FadeInChannel(channel, chunk, -1, kFadeMs) : Mix_PlayChannel(channel, chunk, 0);
  if (started < 0) return;
  // A channel reused: the sound it played before has ended, forget its id.
  if (channelId_[channel] != 0) channelOf_.erase(channelId_[channel]);
  channelId_[channel] = id;
  channelOf_[id] = channel;
  looping_[channel] = loop;
  if (paused_) Mix_Pause(channel);
}

void SdlAudio::Stop(uint64_t id) {
  if (!open_) return;
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  const int channel = it->second;
  channelOf_.erase(it);
  if (channel < kChannels && channelId_[channel] == id) {
    channelId_[channel] = 0;
    // The channel plays on while it fades, and is free again once it is silent.
    if (paused_)
      Mix_HaltChannel(channel);
    else
      Mix_FadeOutChannel(channel, looping_[channel] ? kFadeMs : kEffectStopMs);
  }
}

int SdlAudio::ChannelOf(uint64_t id) const {
  const auto it = channelOf_.find(id);
  return it == channelOf_.end() ? -1 : it->second;
}

void SdlAudio::SetPaused(bool byGame, bool inBackground) {
  byGame_ = byGame;
  inBackground_ = inBackground;
  const bool paused = byGame_ || inBackground_;
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace vt
