#pragma once
// The desktop platform: a resizable portrait window with the game in its game area (any shape
// from 9:20 to 3:4, black bars beyond), mouse and touch as the game's pointer, sound, rumble
// where a device has it, and a clock that stops while the window is in the background and never
// jumps more than a tenth of a second a frame.
//
// The app's loop: while (!quitRequested()) { if (inBackground()) WaitInBackground(); else
// { engine.RunFrame(); PaceFrame(); } }. A frame whose picture is the same as the last one shown
// is not drawn again, so a still menu costs almost nothing.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Input.h"
#include "Engine/Platform.h"
#include "Platform/Sdl/FrameClock.h"
#include "Platform/Sdl/GameArea.h"
#include "Platform/Sdl/GameFont.h"
#include "Platform/Sdl/PointerFilter.h"

namespace vt {

class Log;
class Resources;
class SdlAudio;
class SdlRenderer;

struct WindowOptions {
  int width = 540, height = 960;  // points
  bool fullscreen = false;
  std::string title = "Vespertop";
  bool sound = true;
};

class SdlPlatform : public Platform {
 public:
  // Opens the window; nullptr (and `error` says why, e.g. no display) if it cannot. The game's
  // files are those of `storage`, which outlives the platform.
  static std::unique_ptr<SdlPlatform> Open(Storage& storage, const WindowOptions& options,
                                           std::string& error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Once the engine exists: pictures come from its resources, problems go to its log.
  void Attach(Resources& resources, Log& log, const FontChoice& font);

  static constexpr double kMaxFrameStep = 0.1;  // seconds the clock may move in one frame
  static constexpr double kFrameRate = 60.0;

  double Now() override;
  void PollEvents(Input& input) override;
  bool wantsDrawList() const override { return !inBackground_; }
  void Render(const DrawList& list) override;
  void Vibrate() override;
  int screenWidth() const override { return area_.w; }
  int screenHeight() const override { return area_.h; }
  Storage& storage() override { return *storage_; }
  void StartSound(uint64_t id, const AudioClip& clip, bool loop, float volume) override;
  void StopSound(uint64_t id) override;
  void PauseAudio(bool paused) override;

  bool quitRequested() const { return quit_; }
  bool inBackground() const { return inBackground_; }
  // Sleeps until something happens to the window (at most a quarter of a second), handling it.
  void WaitInBackground();
  // Sleeps what is left of this frame's 1/60 s.
  void PaceFrame();

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const GameArea& gameArea() const { return area_; }
  long framesPresented() const { return presented_; }

 private:
  SdlPlatform() = default;
  void HandleEvent(const SDL_Event& e, Input* input);
  void UpdateMetrics();
  void SetBackground(bool background);
  void QueuePointer(const WindowPointer& event, Input* input);

  Storage* storage_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  std::unique_ptr<SdlAudio> audio_;
  SDL_Haptic* haptic_ = nullptr;
  Log* log_ = nullptr;
  bool sound_ = true;

  WindowMetrics metrics_;
  GameArea area_;
  bool quit_ = false;
  bool inBackground_ = false;
  bool gamePausedAudio_ = false;

  // The clock: wall time less the time in the background, at most kMaxFrameStep per reading.
  double Wall() const;
  FrameClock clock_{kMaxFrameStep};
  uint64_t frameStart_ = 0;

  // Which mouse and touch events are the game's pointer.
  PointerFilter pointer_;

  // The last picture shown, to skip drawing the same one again.
  uint64_t shownSignature_ = 0;
  bool mustDraw_ = true;
  long presented_ = 0;
};

// A fingerprint of everything a draw list would put on the screen.
uint64_t DrawListSignature(const DrawList& list);

}  // namespace vt
