#pragma once
// The headless platform that also draws: the null platform's virtual clock, injected pointer
// and recorded sounds, plus SDL's software renderer on a surface in memory, so that any moment of
// the game can be saved as a picture on a machine with no display and no audio device. The
// surface is the "window": the game fills it, or is barred inside it as in a window (GameArea).

#include <SDL.h>

#include <memory>
#include <string>

#include "Engine/NullPlatform.h"
#include "Platform/Sdl/GameArea.h"
#include "Platform/Sdl/GameFont.h"

namespace vt {

class Log;
class Resources;
class SdlRenderer;

class OffscreenPlatform : public NullPlatform {
 public:
  // A surface of width x height pixels; the game's screen is its game area (all of it from
  // 9:20 to 3:4). The game's files are those of `storage`, which outlives the platform.
  OffscreenPlatform(Storage& storage, int width, int height);
  ~OffscreenPlatform() override;
  OffscreenPlatform(const OffscreenPlatform&) = delete;
  OffscreenPlatform& operator=(const OffscreenPlatform&) = delete;

  // Once the engine exists. False (and `error` says why) if the surface cannot be drawn on.
  bool Attach(Resources& resources, Log& log, const FontChoice& font, std::string& error);

  // Whether frames are drawn (they are by default); a screenshot run draws only its last frame.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool wantsDrawList() const override {
    return (drawing_ && draw_) || NullPlatform::wantsDrawList();
  }
  void Render(const DrawList& list) override;

  // Writes the last drawn frame as a PNG file; false (and `error`) if it cannot.
  bool SavePng(const std::string& path, std::string& error) const;

  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SdlRenderer* drawer() const { return draw_.get(); }
  const GameArea& gameArea() const { return area_; }
  long framesDrawn() const { return drawn_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  GameArea area_;
  bool drawing_ = true;
  long drawn_ = 0;
};

}  // namespace vt
