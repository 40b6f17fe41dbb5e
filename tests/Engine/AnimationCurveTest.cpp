// Animation curves: Hermite segments between keys, flat outside them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/AnimationCurve.h"

namespace vt {
namespace {

struct Point {
  const char* what;
  AnimationCurve curve;
  float t;
  float expected;
};

TEST(AnimationCurveTest, Evaluate) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0.2f, 1, 1);
  // Flat keys over an interval of 2: a smooth step whose shape does not depend on the interval.
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 2, 1);
  // Slope 1 at both ends over the interval 0..2 from 0 to 2: the straight line, only if the
  // tangents are scaled by the interval.
  const AnimationCurve sloped({{0, 0, 1, 1}, {2, 2, 1, 1}});
  // Three keys: the segment is picked by t.
  const AnimationCurve three({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, 0, 0}});
  const Point points[] = {
      {"no keys", AnimationCurve(), 0.5f, 0},
      {"one key before", AnimationCurve({{1, 3, 5, 5}}), -10, 3},
      {"one key after", AnimationCurve({{1, 3, 5, 5}}), 10, 3},
      {"line start", line, 0, 0.2f},
      {"line middle", line, 0.5f, 0.6f},
      {"line end", line, 1, 1},
      {"line before", line, -1, 0.2f},
      {"line after", line, 2, 1},
      {"smooth middle", smooth, 1, 0.5f},
      {"smooth quarter", smooth, 0.5f, 0.15625f},  // 3s^2 - 2s^3 at s = 0.25
      {"sloped quarter", sloped, 0.5f, 0.5f},
      {"sloped three quarters", sloped, 1.5f, 1.5f},
      {"three on the key", three, 1, 10},
      {"three second segment", three, 2, 5},
      {"constant", AnimationCurve::Constant(0, 1, 0.7f), 0.3f, 0.7f},
  };
  for (const Point& p : points) EXPECT_NEAR(p.curve.Evaluate(p.t), p.expected, 1e-5f) << p.what;
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder) {
  AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(c.keys().front().time, 0);
  EXPECT_EQ(c.AddKey(0.5f, 20), 1);
  EXPECT_EQ(c.AddKey(2, 0), 3);
  ASSERT_EQ(c.length(), 4);
  EXPECT_NEAR(c.Evaluate(0.5f), 20, 1e-6f);
  EXPECT_NEAR(c.Evaluate(2), 0, 1e-6f);
}

TEST(AnimationCurveTest, KeysAtTheSameTimeAndNaNDoNotBreakEvaluation) {
  // A jump: two keys at t = 1.
  const AnimationCurve jump({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
  EXPECT_NEAR(jump.Evaluate(0.5f), 0, 1e-6f);
  EXPECT_NEAR(jump.Evaluate(1.5f), 5, 1e-6f);
  EXPECT_TRUE(std::isfinite(jump.Evaluate(1)));
  EXPECT_EQ(jump.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);  // the first key's value
}

TEST(AnimationCurveTest, RoundTripsThroughSceneData) {
  const AnimationCurve c({{0, 0.2f, 0.8f, 0.8f}, {1, 1, 0.8f, 0.8f}});
  const Json j = FieldCodec<AnimationCurve>::Write(c);
  EXPECT_EQ(FieldCodec<AnimationCurve>::Read(j), c);
  EXPECT_THROW(FieldCodec<AnimationCurve>::Read(Json("x")), FieldError);
}

}  // namespace
}  // namespace vt
