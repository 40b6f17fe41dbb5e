// How large an SVG picture is rasterised: its proportions from its own header, its size a step
// at or above the size it is shown at.

#include <gtest/gtest.h>

#include "Platform/Sdl/PictureCache.h"

namespace vt {
namespace {

TEST(PictureSizeTest, AnSvgSaysItsProportionsInItsHeader) {
  const struct {
    const char* name;
    const char* svg;
    float aspect;
  } cases[] = {
      {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)",
       2.0f},
      {"with units", R"(<svg width="90px" height="160px" viewBox="0 0 9 16">)", 90.0f / 160.0f},
      {"viewBox only",
       R"(<?xml version="1.0"?><svg viewBox="0 0 300 100" xmlns="http://www.w3.org/2000/svg">)",
       3.0f},
      {"viewBox with commas", R"(<svg viewBox="0,0,50,200">)", 0.25f},
      {"percent sizes fall back to the viewBox",
       R"(<svg width="100%" height="100%" viewBox="0 0 64 32">)", 2.0f},
      {"a stroke-width is not the width", R"(<svg stroke-width="3" viewBox="0 0 10 20">)", 0.5f},
      {"single quotes", R"(<svg width='40' height='10'>)", 4.0f},
      {"nothing said: square", R"(<svg xmlns="http://www.w3.org/2000/svg">)", 1.0f},
      {"not an svg", "hello", 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SvgAspect(c.svg), c.aspect) << c.name;
}

TEST(PictureSizeTest, PicturesAreMadeAtTheStepAtOrAboveTheirShownSize) {
  const struct {
    float shown;
    int size;
  } cases[] = {{0, 16},    {16, 16},   {17, 23},     {100, 128},
               {128, 128}, {129, 181}, {1500, 2048}, {5000, 2048}};
  for (const auto& c : cases) EXPECT_EQ(PictureSizeBucket(c.shown), c.size) << c.shown;
  // Never more than twice the pixels along a side, never fewer than shown (up to the cap).
  for (float shown = 16; shown <= 2048; shown += 7.5f) {
    const int size = PictureSizeBucket(shown);
    EXPECT_GE(static_cast<float>(size), shown);
    EXPECT_LE(static_cast<float>(size), shown * 1.5f);
  }
}

}  // namespace
}  // namespace vt
