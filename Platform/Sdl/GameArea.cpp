#include "Platform/Sdl/GameArea.h"

#include <algorithm>
#include <cmath>

namespace vt {

GameArea FitGameArea(int drawableW, int drawableH) {
  drawableW = std::max(drawableW, 1);
  drawableH = std::max(drawableH, 1);
  GameArea a;
  // Compare the aspects in whole numbers, so that an exact 9:16 window has no bar at all.
  if (static_cast<long long>(drawableW) * kGameAspectH <=
      static_cast<long long>(drawableH) * kGameAspectW) {
    a.w = drawableW;
    a.h = std::max(1, static_cast<int>(std::lround(static_cast<double>(drawableW) * kGameAspectH /
                                                   kGameAspectW)));
    a.h = std::min(a.h, drawableH);
  } else {
    a.h = drawableH;
    a.w = std::max(1, static_cast<int>(std::lround(static_cast<double>(drawableH) * kGameAspectW /
                                                   kGameAspectH)));
    a.w = std::min(a.w, drawableW);
  }
  a.x = (drawableW - a.w) / 2;
  a.y = (drawableH - a.h) / 2;
  return a;
}

GamePointer MapWindowToGame(Vector2 windowPoint, const WindowMetrics& m) {
  const GameArea area = FitGameArea(m.drawableW, m.drawableH);
  const double sx = m.windowW > 0 ? static_cast<double>(m.drawableW) / m.windowW : 1.0;
  const double sy = m.windowH > 0 ? static_cast<double>(m.drawableH) / m.windowH : 1.0;
  // Drawing pixels from the game area's top left corner.
  const double px = windowPoint.x * sx - area.x;
  const double py = windowPoint.y * sy - area.y;
  GamePointer p;
  p.inside = px >= 0 && px < area.w && py >= 0 && py < area.h;
  const double cx = std::clamp(px, 0.0, static_cast<double>(area.w));
  const double cy = std::clamp(py, 0.0, static_cast<double>(area.h));
  p.position = Vector2(static_cast<float>(cx), static_cast<float>(area.h - cy));
  return p;
}

}  // namespace vt
