/*
 * Draws frames into a surface in memory and saves the last one as a PNG. The constructor makes the
 * surface, Attach must then succeed before Render can draw, and SavePng refuses until one frame
 * has been drawn.
 */
#include "Platform/Sdl/OffscreenPlatform.h"

#include <SDL_image.h>

#include <algorithm>

#include "Platform/Sdl/SdlRenderer.h"

namespace vt {

// The base gets the game area's size, the surface the full one: 1000x1000 gives a 750x1000 screen
// with bars beside it.
OffscreenPlatform::OffscreenPlatform(Storage& storage, int width, int height)
    : NullPlatform(storage, FitGameArea(width, height).w, FitGameArea(width, height).h),
      area_(FitGameArea(width, height)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
}

OffscreenPlatform::~OffscreenPlatform() {
  // Order matters: the drawer uses the renderer, and the renderer draws on the surface.
  draw_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenPlatform::Attach(Resources& resources, Log& log, const FontChoice& font,
                               std::string& error) {
  if (!surface_) {
    error = std::string("no picture of that size can be made (") + SDL_GetError() + ")";
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error = std::string("the software renderer does not start (") + SDL_GetError() + ")";
    return false;
  }
  draw_ = std::make_unique<SdlRenderer>(renderer_, resources, log, font.file, font.face);
  return true;
}

void OffscreenPlatform::Render(const DrawList& list) {
  if (drawing_ && draw_) {
    draw_->Draw(list, area_);
    SDL_RenderPresent(renderer_);
    ++drawn_;
  }
  // Asks the base itself, because the override is also true when only the drawing here needs the
  // list.
  if (NullPlatform::wantsDrawList()) NullPlatform::Render(list);
}

bool OffscreenPlatform::SavePng(const std::string& path, std::string& error) const {
  if (!surface_ || drawn_ == 0) {
    error = "nothing has been drawn yet";
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error = std::string("the picture cannot be written to ") + path + " (" + IMG_GetError() + ")";
    return false;
  }
  return true;
}

}  // namespace vt
