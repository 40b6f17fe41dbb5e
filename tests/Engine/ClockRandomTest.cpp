// The clock (scaled time, frame delta, real time, time scale, the cap on long frames) and the
// seedable random generator.

#include <climits>
#include <cstdint>
#include <vector>

#include "tests/Engine/EngineFixture.h"

namespace vt::test {
namespace {

// Drives a Clock by hand with chosen platform times, then through the engine and its null
// platform, and compares scaled time with real time. Start sets the time that counts as zero;
// BeginFrame turns the distance from the previous time into a delta, which is capped, kept from
// going negative and then multiplied by the time scale. The random tests use fixed seeds, so their
// statistical bounds meet the same draws on every run.
constexpr double kStep = 1.0 / 60.0;

TEST(Clock, FramesAddUpOnTheScaledAndTheRealClock) {
  Clock c;
  c.Start(100.0);  // the platform's clock need not start at zero
  // Each time is computed from i instead of being added up, so rounding errors do not pile up in
  // the input.
  for (int i = 1; i <= 60; ++i) c.BeginFrame(100.0 + i * kStep);
  EXPECT_NEAR(c.timeExact(), 1.0, 1e-9);
  EXPECT_NEAR(c.realtimeExact(), 1.0, 1e-9);
  EXPECT_NEAR(c.deltaTime(), kStep, 1e-7);
  EXPECT_NEAR(c.unscaledDeltaTime(), kStep, 1e-7);
  EXPECT_EQ(c.frameCount(), 60u);
}

TEST(Clock, TheTimeScaleStretchesOnlyTheScaledClock) {
  for (float scale : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "time scale " << scale);
    Clock c;
    c.Start(0);
    for (int i = 1; i <= 30; ++i) c.BeginFrame(i * kStep);  // half a second at scale 1
    c.SetTimeScale(scale);
    for (int i = 31; i <= 60; ++i) c.BeginFrame(i * kStep);  // half a second at `scale`
    EXPECT_FLOAT_EQ(c.timeScale(), scale);
    // A new scale leaves the time already counted alone: at scale 2 the total is 0.5 + 1.0 = 1.5,
    // at scale 0 it stays 0.5.
    EXPECT_NEAR(c.timeExact(), 0.5 + 0.5 * scale, 1e-9);
    EXPECT_NEAR(c.deltaTime(), kStep * scale, 1e-7);
    EXPECT_NEAR(c.unscaledDeltaTime(), kStep, 1e-7);
    EXPECT_NEAR(c.realtimeExact(), 1.0, 1e-9);
  }
}

TEST(Clock, ALongStallCountsAsOneCappedFrame) {
  Clock c;
  c.Start(0);
  c.SetTimeScale(2);
  c.BeginFrame(0.1);
  c.BeginFrame(5.1);
  EXPECT_DOUBLE_EQ(c.unscaledDeltaTime(), Clock::maxDeltaTime);
  // The cap applies before the scale, so a scaled delta can be larger than maxDeltaTime.
  EXPECT_DOUBLE_EQ(c.deltaTime(), 2 * Clock::maxDeltaTime);
  EXPECT_NEAR(c.timeExact(), 2 * (0.1 + Clock::maxDeltaTime), 1e-9);
  EXPECT_NEAR(c.realtimeExact(), 5.1, 1e-9);  // real time itself is not capped
  // The next delta is measured from 5.1, the real time of the stalled frame. Measured from the
  // capped time, the rest of the stall would spill into this frame.
  c.BeginFrame(5.1 + kStep);
  EXPECT_NEAR(c.unscaledDeltaTime(), kStep, 1e-7);
}

TEST(Clock, ANegativeScaleIsZeroAndAClockGoingBackGivesNoTime) {
  Clock c;
  c.Start(0);
  c.SetTimeScale(-3);
  EXPECT_EQ(c.timeScale(), 0.0f);
  c.SetTimeScale(1);
  c.BeginFrame(1.0);
  c.BeginFrame(0.5);
  EXPECT_EQ(c.deltaTime(), 0.0f);
  // The jump to 1.0 counts as one capped frame, and the step back to 0.5 takes nothing away from
  // it.
  EXPECT_NEAR(c.timeExact(), Clock::maxDeltaTime, 1e-9);
}

class EngineClockTest : public EngineTest {};

TEST_F(EngineClockTest, TheEngineClockFollowsTheNullPlatform) {
  Frames(60);
  EXPECT_NEAR(clock().timeExact(), 1.0, 1e-9);
  EXPECT_NEAR(clock().realtimeExact(), 1.0, 1e-9);
  clock().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_NEAR(clock().timeExact(), 1.0, 1e-9);
  EXPECT_NEAR(clock().realtimeExact(), 1.5, 1e-9);
  clock().SetTimeScale(1);
  // Moves the platform's clock without running a frame, so the next frame meets the ten seconds at
  // once.
  platform_.Advance(10);  // the machine stalls
  Frames(1);
  EXPECT_DOUBLE_EQ(clock().deltaTime(), static_cast<float>(Clock::maxDeltaTime));
  EXPECT_NEAR(clock().timeExact(), 1.0 + Clock::maxDeltaTime, 1e-9);
  // 60 frames, 30 for the half second and one after the stall: frames count at time scale 0 too.
  EXPECT_EQ(clock().frameCount(), 91u);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [](Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 500; ++i) {
      out.push_back(r.Range(0, 1000));
      out.push_back(r.Range(-1.0f, 1.0f));
    }
    return out;
  };
  Random a(42), b(42), c(43);
  const std::vector<double> first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  a.Seed(42);
  EXPECT_EQ(a.seed(), 42u);
  EXPECT_EQ(draw(a), first);
}

TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {
      {0, 5}, {-3, 2}, {7, 8}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MAX}};
  Random r(3);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "[" << k.min << ", " << k.max << ")");
    // The subtraction is done in 64 bits because INT_MAX - INT_MIN overflows an int. Only spans of
    // up to 5 values are expected to show both ends in 2000 draws.
    const bool small = static_cast<int64_t>(k.max) - k.min <= 5;
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(k.min, k.max);
      ASSERT_GE(v, k.min);
      ASSERT_LT(v, k.max);
      sawMin = sawMin || v == k.min;
      // The upper bound is exclusive, so for {7, 8} the first and the last value are both 7.
      sawLast = sawLast || v == k.max - 1;
    }
    if (small) {
      EXPECT_TRUE(sawMin);
      EXPECT_TRUE(sawLast);
    }
  }
}

TEST(Random, AnEmptyIntegerRangeGivesItsStart) {
  Random r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-1, -1), -1);
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, IntegerRangesAreEvenEvenWhenWide) {
  Random r(11);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 30000; ++i) ++counts[r.Range(0, 3)];
  // The standard deviation of each count is about 82, so 600 leaves ample room for chance.
  for (int n : counts) EXPECT_NEAR(n, 10000, 600);
  // A span of three quarters of the generator's range: folding its bits onto the span without
  // rejecting any would make the lowest third come up half the time.
  int low = 0;
  const int draws = 6000;
  // The range holds 3 * 2^30 values, and its lowest third ends at -2^30. Each draw below that adds
  // 1.
  for (int i = 0; i < draws; ++i) low += r.Range(INT_MIN, 1 << 30) < -(1 << 30);
  EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.04);
}

TEST(Random, FloatRangesStayWithinBothEnds) {
  Random r(8);
  double sum = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const float v = r.Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    const float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    sum += u;
  }
  EXPECT_NEAR(sum / draws, 0.5, 0.01);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  // Unlike a reversed integer range, which gives its start, this may give any value between the
  // two ends.
  const float reversed = r.Range(3.0f, 1.0f);
  EXPECT_TRUE(reversed >= 1.0f && reversed <= 3.0f);
}

TEST_F(EngineClockTest, TheEngineSeedsItsGeneratorFromItsSettings) {
  EXPECT_EQ(engine().random().seed(), 7u);
  Random same(7);
  // This also needs the engine to have drawn nothing from its generator before the test.
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(engine().random().Range(0, 1 << 20), same.Range(0, 1 << 20));
}

}  // namespace
}  // namespace vt::test
