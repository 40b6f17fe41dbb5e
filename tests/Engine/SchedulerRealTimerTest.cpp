// Timers on the real-time clock: they run after real seconds whatever the time scale.

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// Steps the engine frame by frame and counts callback runs, to pin when a real-time timer fires
// and when it must stay silent.
TEST_F(EngineTest, RealTimerRunsAtTimeScaleZeroWhereAScaledTimerWaits) {
  Node* guard = world().CreateNode("guard");
  int real = 0, scaled = 0;
  clock().SetTimeScale(0);
  engine().scheduler().AfterReal(0.5, guard, [&] { ++real; });
  engine().scheduler().After(0.5, guard, [&] { ++scaled; });
  // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the delay.
  Frames(29);
  EXPECT_EQ(real, 0);
  Frames(1);  // 0.5 s of real time
  EXPECT_EQ(real, 1);
  Frames(60);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(engine().scheduler().pendingRealTimers(), 0u);
}

TEST_F(EngineTest, RealTimerWithAGoneGuardDoesNothing) {
  Node* guard = world().CreateNode("guard");
  int calls = 0;
  engine().scheduler().AfterReal(0.1, guard, [&] { ++calls; });
  Destroy(guard);
  // Runs well past the 0.1 s delay, so a zero count comes from the destroyed guard, not from
  // stopping early.
  Seconds(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(EngineTest, RealTimerSetByADueTimerWaitsForTheNextFrame) {
  Node* guard = world().CreateNode("guard");
  std::vector<uint64_t> frames;
  engine().scheduler().AfterReal(0, guard, [&] {
    frames.push_back(clock().frameCount());
    // Already due when set, yet it runs in frame 2, not in the frame 1 pass that set it.
    engine().scheduler().AfterReal(0, guard, [&] { frames.push_back(clock().frameCount()); });
  });
  Frames(3);
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
}

}  // namespace
}  // namespace vt::test
