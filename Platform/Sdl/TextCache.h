#pragma once
// Texts as SDL textures, made with SDL2_ttf from the game's font and kept while they are drawn.
// A text is rendered once per text, pixel size, line alignment and wrap width, in white; the
// renderer tints it with the text's colour, so a text fading in or changing colour is not made
// again. Texts not drawn for a while are let go (a counter that changes every frame leaves no
// pile of old textures behind).

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace vt {

class Log;

class TextCache {
 public:
  // `font`: a TrueType or OpenType file (a collection with `faceIndex`). Without one, no text
  // draws (said once in the log).
  TextCache(SDL_Renderer* renderer, std::filesystem::path font, int faceIndex, Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // `align`: 0 left, 1 centre, 2 right, for the lines of a text of several. `wrapWidth`: the
  // widest a line may be in pixels (0: lines break only at line feeds). nullptr for an empty
  // text or when there is no font.
  const Texture* Get(const std::string& text, int pixelSize, int align, int wrapWidth = 0);

  void EndFrame(int keepFrames = 120);
  bool hasFont() const { return fontOk_; }
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* Font(int pixelSize);
  struct Entry {
    Texture tex;
    uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  int faceIndex_;
  Log& log_;
  bool fontOk_ = true;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t frame_ = 1;
  std::string key_;
};

}  // namespace vt
