// The desktop clock: stalls are cut to a tenth of a second, time in the background is not seen.

#include "Platform/Sdl/FrameClock.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FrameClockTest, StallsAreCutAndTimeAwayIsNotSeen) {
  struct Step {
    double wall;
    int stop;  // -1: leave, 1: goes to the background at this reading, 0: comes back
    double clock;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"frames at 60 Hz pass as they are",
       {{100.0, -1, 0.0}, {100.0 + 1 / 60.0, -1, 1 / 60.0}, {100.0 + 2 / 60.0, -1, 2 / 60.0}}},
      {"a five-second stall counts a tenth",
       {{0, -1, 0}, {0.016, -1, 0.016}, {5.016, -1, 0.116}, {5.032, -1, 0.132}}},
      {"many stalls in a row: a tenth each",
       {{0, -1, 0}, {1, -1, 0.1}, {2, -1, 0.2}, {3, -1, 0.3}}},
      {"a minute in the background is not seen",
       {{0, -1, 0},
        {0.05, -1, 0.05},
        {0.06, 1, 0.06},
        {30, -1, 0.06},
        {60.06, 0, 0.06},
        {60.08, -1, 0.08}}},
      {"the wall clock going back moves nothing", {{10, -1, 0}, {9, -1, 0}, {9.05, -1, 0.05}}},
  };
  for (const auto& c : cases) {
    FrameClock clock(0.1);
    for (const Step& s : c.steps) {
      if (s.stop >= 0) clock.SetStopped(s.stop == 1, s.wall);
      EXPECT_NEAR(clock.Read(s.wall), s.clock, 1e-9) << c.name << " at wall " << s.wall;
    }
  }
}

}  // namespace
}  // namespace vt
