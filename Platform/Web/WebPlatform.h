#pragma once
// The browser's platform: the desktop one on SDL2 (SDL's browser back end gives it the canvas,
// WebGL, touches, the page's visibility and Web Audio), plus what only the page has: vibration
// through navigator.vibrate, and, for the page's automation hook, a record of the sounds started
// and the vibrations, kept by a null platform as the headless driver keeps them.

#include <memory>

#include "Engine/NullPlatform.h"
#include "Engine/Platform.h"
#include "Platform/Sdl/SdlPlatform.h"

namespace vt {

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(std::unique_ptr<SdlPlatform> sdl) : sdl_(std::move(sdl)) {}

  SdlPlatform& sdl() { return *sdl_; }
  // What the automation hook reads; it records only once `Record()` was called, so that a page
  // nobody automates keeps no list growing.
  NullPlatform& recorder() { return recorder_; }
  void Record() { recording_ = true; }

  double Now() override { return sdl_->Now(); }
  void PollEvents(Input& input) override { sdl_->PollEvents(input); }
  bool wantsDrawList() const override { return sdl_->wantsDrawList(); }
  void Render(const DrawList& list) override { sdl_->Render(list); }
  void Vibrate() override;
  int screenWidth() const override { return sdl_->screenWidth(); }
  int screenHeight() const override { return sdl_->screenHeight(); }
  Storage& storage() override { return sdl_->storage(); }
  int64_t WallClock() override { return sdl_->WallClock(); }
  void StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) override;
  void StopSound(uint64_t id) override;
  void PauseAudio(bool paused) override;

  // One turn of the browser's frame loop: a frame of the game, or, while the page is hidden,
  // only the window's events (so that the return to the page is seen), never waiting.
  void Frame(class Engine& engine);

 private:
  std::unique_ptr<SdlPlatform> sdl_;
  NullPlatform recorder_;
  bool recording_ = false;
  Input away_;  // pointer events that arrive while the page is hidden go here, unused
};

}  // namespace vt
