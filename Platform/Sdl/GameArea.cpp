#include "Platform/Sdl/GameArea.h"

#include <algorithm>
#include <cmath>

namespace vt {

GameArea FitGameArea(int drawableW, int drawableH) {
  drawableW = std::max(drawableW, 1);
  drawableH = std::max(drawableH, 1);
  GameArea a{0, 0, drawableW, drawableH};
  // Compare the shapes in whole numbers, so that a window of exactly a limiting shape has no bar.
  const long long w = drawableW, h = drawableH;
  if (w * kTallestAspectH < h * kTallestAspectW) {  // taller than the tallest: bars above, below
    a.h = static_cast<int>(std::lround(static_cast<double>(w) * kTallestAspectH / kTallestAspectW));
    a.h = std::clamp(a.h, 1, drawableH);
  } else if (w * kWidestAspectH > h * kWidestAspectW) {  // wider than the widest: bars aside
    a.w = static_cast<int>(std::lround(static_cast<double>(h) * kWidestAspectW / kWidestAspectH));
    a.w = std::clamp(a.w, 1, drawableW);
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
