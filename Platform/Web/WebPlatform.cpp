#include "Platform/Web/WebPlatform.h"

#include <emscripten.h>

#include "Engine/Engine.h"

namespace vt {

void WebPlatform::Vibrate() {
  // The same 300 ms as the desktop's rumble; a browser without the call (or one that refuses
  // it before the first touch) does not vibrate.
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate(300);
  });
  if (recording_) recorder_.Vibrate();
}

void WebPlatform::StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) {
  sdl_->StartSound(id, clip, loop, volume);
  if (recording_) recorder_.StartSound(id, clip, loop, volume);
}

void WebPlatform::StopSound(uint64_t id) {
  sdl_->StopSound(id);
  if (recording_) recorder_.StopSound(id);
}

void WebPlatform::PauseAudio(bool paused) {
  sdl_->PauseAudio(paused);
  recorder_.PauseAudio(paused);
}

void WebPlatform::Frame(Engine& engine) {
  if (sdl_->inBackground()) {
    sdl_->PollEvents(away_);
    away_.Reset();
    return;
  }
  engine.RunFrame();
}

}  // namespace vt
