#pragma once
// Pictures as SDL textures, loaded on first use and kept while they are drawn. A picture is a
// resource path ("Pic/Tile1") naming Resources/<path>.svg or .png. An SVG is rasterised at the
// size it is shown, rounded up to a step of the square root of two, so that a growing or
// shrinking picture only loads again now and then; a PNG is loaded once at its own size. A picture
// not drawn for a while is let go.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class Log;
class Resources;

class PictureCache {
 public:
  PictureCache(SDL_Renderer* renderer, Resources& resources, Log& log);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture for drawing about `shownPixels` wide or high (its longer side); nullptr for a
  // path with no picture (said once in the log). `silhouette`: the same picture in plain white
  // with its own transparency, for painting fog over it.
  SDL_Texture* Get(const std::string& path, float shownPixels, bool silhouette = false);
  // True for a picture loaded by Get() without a single see-through pixel (it can be drawn
  // without blending, which the software renderer does much faster).
  bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }

  // Lets go of pictures unused for the last `keepFrames` frames; call once per frame.
  void EndFrame(int keepFrames = 600);

  size_t loadedCount() const;

 private:
  struct Sized {
    int size = 0;  // the longer side it was rasterised at; 0 for a PNG at its own size
    bool silhouette = false;
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };
  struct Entry {
    bool missing = false;
    bool svg = false;
    std::filesystem::path file;
    std::string text;  // an SVG's text, kept to rasterise it again at another size
    float aspect = 1;  // width over height
    std::vector<Sized> sizes;
  };
  SDL_Texture* Load(Entry& entry, const std::string& path, int size, bool silhouette);

  SDL_Renderer* renderer_;
  Resources& resources_;
  Log& log_;
  std::map<std::string, Entry, std::less<>> entries_;
  uint64_t frame_ = 1;
  std::set<SDL_Texture*> opaque_;
};

// The size an SVG is rasterised at for a shown size: the step at or above it, from 16 to 2048
// pixels in steps of the square root of two (so at most twice the pixels needed are made).
int PictureSizeBucket(float shownPixels);
int NextPictureSize(int size);
// An SVG's width over its height, from the width and height of its <svg> element or else its
// viewBox; 1 when it says neither.
float SvgAspect(std::string_view svg);

}  // namespace vt
