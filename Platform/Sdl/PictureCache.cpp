/*
 * Loads pictures on demand and keeps them as textures, one entry per path with a texture for each
 * size and silhouette flavour in use. Get finds the file once, picks a size step for an SVG and
 * calls Load only if no cached texture fits. Each hit stamps the texture with the frame counter,
 * which EndFrame advances and uses to drop those long unused. The cache owns the textures, so
 * callers must not keep a pointer past EndFrame.
 */
#include "Platform/Sdl/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Engine/Log.h"
#include "Engine/Resources.h"

namespace vt {

// Rounds up to a step, so that small size changes reuse one texture: 100 gives 128, and anything
// above 2048 stays at 2048.
int PictureSizeBucket(float shownPixels) {
  int size = 16;
  while (size < 2048 && static_cast<float>(size) < shownPixels) size = NextPictureSize(size);
  return size;
}

int NextPictureSize(int size) {
  // Steps of the square root of two, kept on the powers of two.
  static constexpr int kSteps[] = {16,  23,  32,  45,  64,   91,   128, 181,
                                   256, 362, 512, 724, 1024, 1448, 2048};
  for (int step : kSteps)
    if (step > size) return step;
  return 2048;
}

// Width over height, read from the opening svg tag alone; 1 when neither the size attributes nor
// the viewBox give positive numbers.
float SvgAspect(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == svg.npos) return 1;
  const size_t close = svg.find('>', open);
  const std::string_view tag = svg.substr(open, close == svg.npos ? svg.npos : close - open);
  // The number that starts an attribute's value (units such as "px" after it are ignored).
  auto attribute = [&](std::string_view name, int index) -> float {
    size_t at = 0;
    while ((at = tag.find(name, at)) != tag.npos) {
      // Only a name after white space counts, so the "width" in "stroke-width" is passed over.
      const bool whole = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                    tag[at - 1] == '\t' || tag[at - 1] == '\r');
      at += name.size();
      if (!whole) continue;
      size_t p = at;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p >= tag.size() || tag[p] != '=') continue;
      ++p;
      while (p < tag.size() && tag[p] == ' ') ++p;
      if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
      const char quote = tag[p++];
      const size_t end = tag.find(quote, p);
      std::string value(tag.substr(p, end == tag.npos ? tag.npos : end - p));
      // A viewBox may separate its numbers by commas, where strtof would stop: in "0,0,300,150"
      // index 2 is 300 and index 3 is 150.
      for (char& c : value)
        if (c == ',') c = ' ';
      const char* s = value.c_str();
      char* next = nullptr;
      float f = 0;
      for (int i = 0; i <= index; ++i) {
        f = std::strtof(s, &next);
        if (next == s) return 0;
        s = next;
      }
      return f;
    }
    return 0;
  };
  const float w = attribute("width", 0), h = attribute("height", 0);
  // A width of 100% would parse as the number 100, which says nothing about the shape, so the
  // viewBox decides then.
  if (w > 0 && h > 0 && tag.find("width=\"100%") == tag.npos) return w / h;
  const float vw = attribute("viewBox", 2), vh = attribute("viewBox", 3);
  if (vw > 0 && vh > 0) return vw / vh;
  return 1;
}

PictureCache::PictureCache(SDL_Renderer* renderer, Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {}

// Must run while the renderer still exists, since destroying a renderer frees its textures too.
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
      if (entry.svg) {
        std::ifstream in(*file, std::ios::binary);
        entry.text.assign(std::istreambuf_iterator<char>(in), {});
        entry.aspect = SvgAspect(entry.text);
      }
    } else {
      // The entry is stored even without a file, so the search and the warning happen once per
      // path.
      entry.missing = true;
      log_.Warning("There is no picture \"" + path + "\" (Resources/" + path +
                   ".svg or .png); drawn without it.");
    }
    it = entries_.emplace(path, std::move(entry)).first;
  }
  Entry& entry = it->second;
  if (entry.missing) return nullptr;
  // A PNG has a single size, its own, kept under 0; the searches for larger steps below are
  // skipped for it.
  const int want = entry.svg ? PictureSizeBucket(shownPixels) : 0;
  // The wanted size, or else one loaded twice as large (no reload for a small shrink).
  auto find = [&](int size) -> Sized* {
    for (Sized& s : entry.sizes)
      if (s.silhouette == silhouette && s.size == size) return &s;
    return nullptr;
  };
  Sized* best = find(want);
  // Two steps up is twice the size: wanting 128 also accepts 181, then 256.
  if (!best && want > 0) best = find(NextPictureSize(want));
  if (!best && want > 0) best = find(NextPictureSize(NextPictureSize(want)));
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
    // Rasterised once, at the longer side; the other follows the picture's own proportions.
    const int w =
        entry.aspect >= 1 ? size : std::max(1, static_cast<int>(std::lround(size * entry.aspect)));
    // Aspect 2 at size 256 gives 256x128; max keeps a very thin picture at least one pixel wide or
    // high.
    const int h =
        entry.aspect >= 1 ? std::max(1, static_cast<int>(std::lround(size / entry.aspect))) : size;
    if (SDL_RWops* rw =
            SDL_RWFromConstMem(entry.text.data(), static_cast<int>(entry.text.size()))) {
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
  } else {
    surface = IMG_Load(entry.file.c_str());
  }
  if (!surface) {
    log_.Warning("The picture \"" + path + "\" (" + entry.file.string() +
                 ") does not load: " + IMG_GetError());
    // Later calls to Get return at once instead of loading and warning again every frame.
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
      // Makes the colour white and keeps the alpha: 0x80102030 becomes 0x80FFFFFF.
      for (int x = 0; x < surface->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(surface);
  }
  // A texture counts as opaque only if every pixel has full alpha; the scan stops at the first
  // that has not. Silhouettes are never entered.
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
  // Sweeps only every 60th frame, so a texture can outlive keepFrames a little: last used in frame
  // 10 with keepFrames 100, it survives frame 60 (age 50) and goes in frame 120 (age 110).
  if (frame_ % 60 != 0) return;
  for (auto& [path, entry] : entries_) {
    std::erase_if(entry.sizes, [&](Sized& s) {
      if (frame_ - s.lastUsed <= static_cast<uint64_t>(keepFrames)) return false;
      // Forgotten before it is freed, because a later texture may get the same address and would
      // pass for opaque.
      opaque_.erase(s.texture);
      SDL_DestroyTexture(s.texture);
      return true;
    });
  }
}

}  // namespace vt
