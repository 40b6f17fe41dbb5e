#pragma once
// Which font file the game's texts are drawn with: the cut-down font the build makes
// (Resources/Font/Game.ttf in one of the content folders), else the whole CJK collection it is
// cut from.

#include <filesystem>
#include <vector>

namespace vt {

struct FontChoice {
  std::filesystem::path file;  // empty: no font found
  int face = 0;
};

FontChoice FindGameFont(const std::vector<std::filesystem::path>& contentRoots);

}  // namespace vt
