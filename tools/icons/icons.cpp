// The app icon at every size the desktop entry and the phone build ask for, rasterised from the
// game's own SVG with the same library the game draws its pictures with:
//
//   vespertop_icons OUT_DIR ICON.svg SMALL_ICON.svg
//
// writes OUT_DIR/hicolor/NxN/apps/vespertop.png for the desktop sizes (the small drawing, with
// fewer and heavier lines, below 48 px) and OUT_DIR/vespertop-N.png for the phone's launcher
// and home-screen sizes.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool Write(const std::string& svg, int size, const std::filesystem::path& out) {
  SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb");
  if (!rw) {
    std::fprintf(stderr, "vespertop_icons: %s does not open: %s\n", svg.c_str(), SDL_GetError());
    return false;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
  SDL_RWclose(rw);
  if (!surface) {
    std::fprintf(stderr, "vespertop_icons: %s does not load: %s\n", svg.c_str(), IMG_GetError());
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  const bool ok = IMG_SavePNG(surface, out.string().c_str()) == 0;
  if (!ok) std::fprintf(stderr, "vespertop_icons: %s: %s\n", out.string().c_str(), IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vespertop_icons OUT_DIR ICON.svg SMALL_ICON.svg\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string big = argv[2], small = argv[3];
  bool ok = true;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    ok &= Write(size < 48 ? small : big, size, out / "hicolor" / dir / "apps" / "vespertop.png");
  }
  for (int size : {48, 72, 96, 144, 180, 192, 512})
    ok &= Write(big, size, out / ("vespertop-" + std::to_string(size) + ".png"));
  return ok ? 0 : 1;
}
