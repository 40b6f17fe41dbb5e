/*
 * Probes the content roots in order, .ttf before .otf, then the compiled-in fallback path; the
 * error_code overload makes a failing check count as absent instead of throwing.
 */
#include "Platform/Sdl/GameFont.h"

#include <system_error>

namespace vt {

FontChoice FindGameFont(const std::vector<std::filesystem::path>& contentRoots) {
  std::error_code ec;
  for (const auto& root : contentRoots) {
    for (const char* name : {"Game.ttf", "Game.otf"}) {
      auto file = root / "Resources" / "Font" / name;
      if (std::filesystem::is_regular_file(file, ec)) return {file, 0};
    }
  }
  if (std::filesystem::is_regular_file(VESPERTOP_FALLBACK_FONT, ec))
    return {VESPERTOP_FALLBACK_FONT, VESPERTOP_FALLBACK_FONT_FACE};
  return {};
}

}  // namespace vt
