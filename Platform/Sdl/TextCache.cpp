/*
 * Turns strings into white SDL textures and keeps them in a map under everything that shapes the
 * picture. Get looks a text up and, on a miss, renders it with a font that Font opens once per
 * size. EndFrame advances the counter Get stamps on the entries it returns, and lets go of those
 * not stamped lately. Once fontOk_ is false it stays so, and Get answers nullptr from then on.
 */
#include "Platform/Sdl/TextCache.h"

#include <algorithm>

#include "Engine/Log.h"

namespace vt {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path font, int faceIndex, Log& log)
    : renderer_(renderer), fontFile_(std::move(font)), faceIndex_(faceIndex), log_(log) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log_.Error(std::string("The font library does not start: ") + TTF_GetError() +
               "; no text is drawn.");
    fontOk_ = false;
  } else if (fontFile_.empty()) {
    log_.Error("There is no font file for the game's texts; no text is drawn.");
    fontOk_ = false;
  }
}

TextCache::~TextCache() {
  // SDL_DestroyRenderer frees the renderer's textures too, so the cache has to be destroyed before
  // the renderer.
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, faceIndex_);
  if (!font) {
    log_.Error("The font " + fontFile_.string() + " does not open: " + TTF_GetError() +
               "; no text is drawn.");
    // A failure at one size ends text at every size, even texts already cached, because Get tests
    // fontOk_ first. That also keeps the error from being logged every frame.
    fontOk_ = false;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(pixelSize, font);
  return font;
}

const TextCache::Texture* TextCache::Get(const std::string& text, int pixelSize, int align,
                                         int wrapWidth) {
  if (text.empty() || !fontOk_) return nullptr;
  pixelSize = std::clamp(pixelSize, 2, 512);
  wrapWidth = std::max(wrapWidth, 0);
  // Size 24, centred, wrap 300 and the text "Hi" give "24,1,300|Hi". The numbers end at the first
  // '|', so a text may hold any characters without clashing with another key.
  key_.clear();
  key_ += std::to_string(pixelSize);
  key_ += ',';
  key_ += static_cast<char>('0' + std::clamp(align, 0, 2));
  key_ += ',';
  key_ += std::to_string(wrapWidth);
  key_ += '|';
  key_ += text;
  auto it = entries_.find(key_);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.tex;
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  // The alignment is a setting of the font, which all texts of this size share, so it is set again
  // before each rendering.
  TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_LEFT);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
  if (!surface) return nullptr;  // only white space, or a text the font cannot shape
  Entry e;
  e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  e.tex.w = surface->w;
  e.tex.h = surface->h;
  SDL_FreeSurface(surface);
  if (!e.tex.texture) return nullptr;
  SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
  e.lastUsed = frame_;
  // Growth of the map does not move its elements, so the pointer holds until EndFrame erases the
  // entry.
  return &entries_.emplace(key_, e).first->second.tex;
}

void TextCache::EndFrame(int keepFrames) {
  ++frame_;
  // Entries are swept every 30 frames. With keepFrames 120, one last used in frame 1 survives the
  // sweep at 120 (age 119) and goes at 150 (age 149).
  if (frame_ % 30 != 0) return;
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= static_cast<uint64_t>(keepFrames)) return false;
    SDL_DestroyTexture(kv.second.tex.texture);
    return true;
  });
}

}  // namespace vt
