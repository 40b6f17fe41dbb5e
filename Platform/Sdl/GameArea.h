#pragma once
// Where the game sits in a window. The game fills the window's drawing area when its shape lies
// between 9:20 (the tallest phones) and 3:4 (tablets); a taller or wider window gets the largest
// rectangle of the nearest of those shapes, centred, and black bars around it. Pointer positions
// arrive in window coordinates (points, origin top left, which on a high-DPI screen are fewer than
// the drawing pixels) and the game wants pixels of its own area with the origin at the bottom left.

#include "Engine/Math.h"

namespace vt {

// A rectangle in drawing pixels of the window, origin at the top left.
struct GameArea {
  int x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(const GameArea&, const GameArea&) = default;
};

// The tallest and the widest shape the game plays at, width:height.
inline constexpr int kTallestAspectW = 9, kTallestAspectH = 20;
inline constexpr int kWidestAspectW = 3, kWidestAspectH = 4;

// The game's rectangle in a drawing area of the given size (at least 1x1): the whole area, or
// the largest centred rectangle of the nearest shape the game plays at.
GameArea FitGameArea(int drawableW, int drawableH);

struct WindowMetrics {
  int windowW = 0, windowH = 0;      // the window's size in points (what mouse events use)
  int drawableW = 0, drawableH = 0;  // its drawing size in pixels
};

struct GamePointer {
  Vector2 position{0, 0};  // game pixels, origin bottom left, kept inside the game area
  bool inside = false;     // the point was inside the game area (not on a bar)
};

// A window point (origin top left, in points) as a game pixel. Points on the bars or outside the
// window are clamped to the nearest edge of the game area, with inside = false.
GamePointer MapWindowToGame(Vector2 windowPoint, const WindowMetrics& metrics);

}  // namespace vt
