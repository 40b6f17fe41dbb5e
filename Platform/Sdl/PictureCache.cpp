#include "Platform/Sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "Engine/Log.h"
#include "Engine/Resources.h"

namespace vt {

int PictureSizeBucket(float shownPixels) {
  int size = 16;
  while (size < 2048 && static_cast<float>(size) < shownPixels) size *= 2;
  return size;
}

PictureCache::PictureCache(SDL_Renderer* renderer, Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {}

PictureCache::~PictureCache() {
  for (auto& [path, entry] : entries_)
    for (Sized& s : entry.sizes) SDL_DestroyTexture(s.texture);
}

size_t PictureCache::loadedCount() const {
  size_t n = 0;
  for (const auto& [path, entry] : entries_) n += entry.sizes.size();
  return n;
}

SDL_Texture* PictureCache::Get(const std::string& path, float shownPixels, bool silhouette) {
  auto it = entries_.find(path);
  if (it == entries_.end()) {
    Entry entry;
    if (auto file = resources_.FindFile(path, {".svg", ".png"})) {
      entry.file = *file;
      entry.svg = file->extension() == ".svg";
    } else {
      entry.missing = true;
      log_.Warning("There is no picture \"" + path + "\" (Resources/" + path +
                   ".svg or .png); drawn without it.");
    }
    it = entries_.emplace(path, std::move(entry)).first;
  }
  Entry& entry = it->second;
  if (entry.missing) return nullptr;
  const int want = entry.svg ? PictureSizeBucket(shownPixels) : 0;
  // The wanted size, or else one loaded twice as large (no reload for a small shrink).
  auto find = [&](int size) -> Sized* {
    for (Sized& s : entry.sizes)
      if (s.silhouette == silhouette && s.size == size) return &s;
    return nullptr;
  };
  Sized* best = find(want);
  if (!best && want > 0) best = find(want * 2);
  if (!best) {
    SDL_Texture* texture = Load(entry, path, want, silhouette);
    if (!texture) return nullptr;
    entry.sizes.push_back({want, silhouette, texture, frame_});
    return texture;
  }
  best->lastUsed = frame_;
  return best->texture;
}

SDL_Texture* PictureCache::Load(Entry& entry, const std::string& path, int size, bool silhouette) {
  SDL_Surface* surface = nullptr;
  if (entry.svg) {
    SDL_RWops* rw = SDL_RWFromFile(entry.file.c_str(), "rb");
    if (rw) {
      // Rasterise at the longer side; the other follows the picture's own proportions.
      SDL_Surface* probe = nullptr;
      int w = size, h = 0;
      if (entry.sizes.empty()) {
        probe = IMG_LoadSizedSVG_RW(rw, size, 0);
        if (probe && probe->h > probe->w) {
          SDL_FreeSurface(probe);
          probe = nullptr;
          SDL_RWseek(rw, 0, RW_SEEK_SET);
          w = 0, h = size;
        }
      } else {
        // Keep the orientation found the first time.
        int tw = 0, th = 0;
        SDL_QueryTexture(entry.sizes.front().texture, nullptr, nullptr, &tw, &th);
        if (th > tw) w = 0, h = size;
      }
      surface = probe ? probe : IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(entry.file.c_str());
  }
  if (!surface) {
    log_.Warning("The picture \"" + path + "\" (" + entry.file.string() +
                 ") does not load: " + IMG_GetError());
    entry.missing = true;
    return nullptr;
  }
  if (silhouette) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = argb;
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
  }
  bool opaque = false;
  if (!silhouette) {
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      opaque = true;
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
          if ((row[x] >> 24) != 0xFF) {
            opaque = false;
            break;
          }
      }
      SDL_UnlockSurface(argb);
      SDL_FreeSurface(argb);
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture && opaque) opaque_.insert(texture);
  if (!texture) {
    log_.Warning("The picture \"" + path + "\" does not become a texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void PictureCache::EndFrame(int keepFrames) {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto& [path, entry] : entries_) {
    std::erase_if(entry.sizes, [&](Sized& s) {
      if (frame_ - s.lastUsed <= static_cast<uint64_t>(keepFrames)) return false;
      opaque_.erase(s.texture);
      SDL_DestroyTexture(s.texture);
      return true;
    });
  }
}

}  // namespace vt
