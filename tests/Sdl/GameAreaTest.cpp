// Where the game sits in a window, and where a mouse or finger lands in it.

#include "Platform/Sdl/GameArea.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// A window wider than 3:4 keeps its height and narrows the game: 1920x1080 gives 1080 * 3 / 4 =
// 810 pixels, and the 1110 left over split into two bars of 555. One taller than 9:20 keeps its
// width: 501 * 20 / 9 rounds to 1113, and half of the remaining 87 is cut down to 43.
TEST(GameAreaTest, TheGameFillsShapesFromNineByTwentyToThreeByFourAndBarsTheRest) {
  const struct {
    const char* name;
    int dw, dh;
    GameArea area;
  } cases[] = {
      {"exact 9:16", 540, 960, {0, 0, 540, 960}},
      {"exact 9:16 on a high-DPI screen", 1080, 1920, {0, 0, 1080, 1920}},
      {"exact 9:20, the tallest shape", 540, 1200, {0, 0, 540, 1200}},
      {"exact 3:4, the widest shape", 720, 960, {0, 0, 720, 960}},
      {"between the two", 501, 1000, {0, 0, 501, 1000}},
      {"wider than 3:4: bars left and right", 1000, 960, {140, 0, 720, 960}},
      {"taller than 9:20: bars above and below", 540, 1400, {0, 100, 540, 1200}},
      {"landscape full screen", 1920, 1080, {555, 0, 810, 1080}},
      {"odd sizes round to the nearest pixel", 501, 1200, {0, 43, 501, 1113}},
      {"a degenerate window still has a pixel", 0, 0, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitGameArea(c.dw, c.dh), c.area) << c.name;
}

// A point is scaled from window points to pixels, the bar is taken off, and y is flipped within
// the game's height. With bars above and below in high-DPI, (135, 90) doubles to (270, 180), loses
// the bar of 100 to give y = 80, and 1200 - 80 is 1120.
TEST(GameAreaTest, WindowPointsBecomeGamePixelsFromTheBottomLeft) {
  const struct {
    const char* name;
    // Window size in points first, then in pixels; their ratio is the scale, 540 / 360 = 1.5 in
    // the fractional case.
    WindowMetrics metrics;
    Vector2 point;  // window points, origin top left
    Vector2 game;   // game pixels, origin bottom left
    // A point off the game still gets a clamped position, so only this flag tells it from a point
    // on the game's edge.
    bool inside;
  } cases[] = {
      {"top left corner of an exact window", {540, 960, 540, 960}, {0, 0}, {0, 960}, true},
      {"bottom left pixel", {540, 960, 540, 960}, {0, 959}, {0, 1}, true},
      {"centre", {540, 960, 540, 960}, {270, 480}, {270, 480}, true},
      {"high-DPI: points are half the pixels",
       {540, 960, 1080, 1920},
       {100, 200},
       {200, 1520},
       true},
      {"bars left and right: shifted by the bar",
       {1000, 960, 1000, 960},
       {330, 100},
       {190, 860},
       true},
      {"on the left bar: clamped to the edge, not the game's",
       {1000, 960, 1000, 960},
       {100, 100},
       {0, 860},
       false},
      {"on the right bar", {1000, 960, 1000, 960}, {900, 480}, {720, 480}, false},
      {"bars above and below, high-DPI", {270, 700, 540, 1400}, {135, 90}, {270, 1120}, true},
      {"on the top bar", {540, 1400, 540, 1400}, {270, 50}, {270, 1200}, false},
      {"below the window (a drag that left it)",
       {540, 960, 540, 960},
       {270, 2000},
       {270, 0},
       false},
      {"fractional high-DPI scale", {360, 640, 540, 960}, {200, 400}, {300, 360}, true},
  };
  for (const auto& c : cases) {
    const GamePointer p = MapWindowToGame(c.point, c.metrics);
    EXPECT_FLOAT_EQ(p.position.x, c.game.x) << c.name;
    EXPECT_FLOAT_EQ(p.position.y, c.game.y) << c.name;
    EXPECT_EQ(p.inside, c.inside) << c.name;
  }
}

}  // namespace
}  // namespace vt
