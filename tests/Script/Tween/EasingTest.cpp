#include "Script/Tween/Easing.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Name and pointer of an easing function, so failures say which curve broke.
#define EASE(fn) #fn, &Easing::fn

struct Sample {
  const char* name;
  Easing::Func fn;
  float start;
  float end;
  float value;
  float expected;
  float tolerance;
};

// Known points of the curves, mostly with start 0 and end 1 so the value is the curve itself.
TEST(EasingTest, KnownPoints) {
  const std::vector<Sample> samples = {
      // Normal extrapolates, Linear clamps.
      {EASE(Normal), 0.0f, 1.0f, 1.5f, 1.5f, 1e-6f},
      {EASE(Normal), 0.0f, 1.0f, -0.5f, -0.5f, 1e-6f},
      {EASE(Linear), 0.0f, 1.0f, 1.5f, 1.0f, 0.0f},
      {EASE(Linear), 0.0f, 1.0f, -0.5f, 0.0f, 0.0f},
      {EASE(Linear), 0.0f, 1.0f, 0.25f, 0.25f, 1e-6f},

      // Expo curves miss their ends by 2^-10 (in-out: 2^-11).
      {EASE(EaseOutExpo), 0.0f, 1.0f, 1.0f, 1.0f - 1.0f / 1024.0f, 1e-7f},
      {EASE(EaseInExpo), 0.0f, 1.0f, 0.0f, 1.0f / 1024.0f, 1e-8f},
      {EASE(EaseInOutExpo), 0.0f, 1.0f, 0.0f, 1.0f / 2048.0f, 1e-8f},
      {EASE(EaseInOutExpo), 0.0f, 1.0f, 1.0f, 1.0f - 1.0f / 2048.0f, 1e-7f},
      {EASE(EaseInExpo), 0.0f, 1.0f, 0.5f, 0.03125f, 1e-7f},
      {EASE(EaseInOutExpo), 0.0f, 1.0f, 0.25f, 0.015625f, 1e-7f},

      // Back: pull back before, overshoot after.
      {EASE(EaseOutBack), 0.0f, 1.0f, 0.5f, 1.0876975f, 1e-6f},
      {EASE(EaseOutBack), 0.0f, 1.0f, 0.58f, 1.1f, 1e-4f},
      {EASE(EaseInBack), 0.0f, 1.0f, 0.5f, -0.0876975f, 1e-6f},
      {EASE(EaseInOutBack), 0.0f, 1.0f, 0.25f, -0.0996818f, 1e-6f},
      {EASE(EaseInOutBack), 0.0f, 1.0f, 0.5f, 0.5f, 1e-6f},
      {EASE(EaseInOutBack), 0.0f, 1.0f, 0.75f, 1.0996818f, 1e-6f},

      // Bounce: points on each of the four arcs (some just before an arc ends), the landing, and
      // past
      // the end.
      {EASE(Bounce), 0.0f, 1.0f, 0.2f, 0.3025f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.35f, 0.92640625f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.5f, 0.765625f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.72f, 0.9804f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.8f, 0.94f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.9f, 0.988125f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 0.95f, 0.98453125f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 1.0f, 1.0f, 1e-6f},
      {EASE(Bounce), 0.0f, 1.0f, 1.1f, 1.144375f, 1e-6f},

      // Bounce2: the rise, the bottom of each dip, the joins between dips, and holding at 1.
      {EASE(Bounce2), 0.0f, 1.0f, 0.25f, 0.25f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.5f, 1.0f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.6f, 0.85f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.7f, 1.0f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.8f, 0.9f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.9f, 1.0f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 0.95f, 0.95f, 1e-6f},
      {EASE(Bounce2), 0.0f, 1.0f, 1.0f, 1.0f, 0.0f},
      {EASE(Bounce2), 0.0f, 1.0f, 1.5f, 1.0f, 0.0f},

      // Bounce3 is a fixed 0..1 shape whatever start and end are.
      {EASE(Bounce3), 0.0f, 1.0f, 0.0f, 0.0f, 1e-6f},
      {EASE(Bounce3), 0.0f, 1.0f, 0.3f, 0.5f, 1e-6f},
      {EASE(Bounce3), 0.0f, 1.0f, 0.6f, 1.0f, 1e-6f},
      {EASE(Bounce3), 0.0f, 1.0f, 0.8f, 0.95f, 1e-6f},
      {EASE(Bounce3), 0.0f, 1.0f, 1.0f, 1.0f, 1e-6f},
      {EASE(Bounce3), 5.0f, -3.0f, 0.3f, 0.5f, 1e-6f},
      {EASE(Bounce3), 100.0f, 200.0f, 0.8f, 0.95f, 1e-6f},
      {EASE(Bounce3), -40.0f, 40.0f, 1.0f, 1.0f, 1e-6f},

      // Spring overshoots, lands exactly, and clamps progress outside 0..1.
      {EASE(Spring), 0.0f, 1.0f, 0.25f, 0.6633f, 1e-4f},
      {EASE(Spring), 0.0f, 1.0f, 0.5f, 1.0510f, 1e-4f},
      {EASE(Spring), 0.0f, 1.0f, 0.75f, 0.9863f, 1e-4f},
      {EASE(Spring), 0.0f, 1.0f, 1.0f, 1.0f, 0.0f},
      {EASE(Spring), 0.0f, 1.0f, 1.5f, 1.0f, 0.0f},
      {EASE(Spring), 0.0f, 1.0f, -0.5f, 0.0f, 0.0f},

      // Clerp turns the short way through 0/360 without wrapping the result; a half turn exactly
      // is not a wrap.
      {EASE(Clerp), 350.0f, 10.0f, 0.5f, 360.0f, 1e-4f},
      {EASE(Clerp), 350.0f, 10.0f, 1.0f, 370.0f, 1e-4f},
      {EASE(Clerp), 10.0f, 350.0f, 0.5f, 0.0f, 1e-4f},
      {EASE(Clerp), 10.0f, 350.0f, 1.0f, -10.0f, 1e-4f},
      {EASE(Clerp), 0.0f, 90.0f, 0.5f, 45.0f, 1e-5f},
      {EASE(Clerp), 0.0f, 180.0f, 0.5f, 90.0f, 1e-5f},
      {EASE(Clerp), 180.0f, 0.0f, 0.5f, 90.0f, 1e-5f},

      // Power, sine and circle families: In curves at half time, in-out curves at a quarter
      // (first branch; the second follows from the symmetry test below).
      {EASE(EaseOutQuad), 0.0f, 1.0f, 0.5f, 0.75f, 1e-6f},
      {EASE(EaseInQuad), 0.0f, 1.0f, 0.5f, 0.25f, 1e-6f},
      {EASE(Pow), 0.0f, 1.0f, 0.5f, 0.25f, 1e-6f},
      {EASE(EaseInCubic), 0.0f, 1.0f, 0.5f, 0.125f, 1e-6f},
      {EASE(EaseInQuart), 0.0f, 1.0f, 0.5f, 0.0625f, 1e-6f},
      {EASE(EaseInQuint), 0.0f, 1.0f, 0.5f, 0.03125f, 1e-6f},
      {EASE(EaseInSine), 0.0f, 1.0f, 0.5f, 0.2928932f, 1e-6f},
      {EASE(EaseInCirc), 0.0f, 1.0f, 0.5f, 0.1339746f, 1e-6f},
      {EASE(EaseInOutQuad), 0.0f, 1.0f, 0.25f, 0.125f, 1e-6f},
      {EASE(EaseInOutCubic), 0.0f, 1.0f, 0.25f, 0.0625f, 1e-6f},
      {EASE(EaseInOutQuart), 0.0f, 1.0f, 0.25f, 0.03125f, 1e-6f},
      {EASE(EaseInOutQuint), 0.0f, 1.0f, 0.25f, 0.015625f, 1e-6f},
      {EASE(EaseInOutSine), 0.0f, 1.0f, 0.25f, 0.1464466f, 1e-6f},
      {EASE(EaseInOutCirc), 0.0f, 1.0f, 0.25f, 0.0669873f, 1e-6f},
  };
  for (const Sample& s : samples) {
    EXPECT_NEAR(s.fn(s.start, s.end, s.value), s.expected, s.tolerance)
        << s.name << "(" << s.start << ", " << s.end << ", " << s.value << ")";
  }
}

// Every curve over 2 -> 7, so a formula that only works for the range 0..1 shows up. Most start
// and end exactly on the range; the Expo curves and Bounce3 do not.
TEST(EasingTest, EndsOfANonUnitRange) {
  struct Ends {
    const char* name;
    Easing::Func fn;
    float atZero;
    float atOne;
  };
  const std::vector<Ends> cases = {
      {EASE(Normal), 2.0f, 7.0f},
      {EASE(Bounce), 2.0f, 7.0f},
      {EASE(Bounce2), 2.0f, 7.0f},
      {EASE(Bounce3), 0.0f, 1.0f},
      {EASE(EaseOutQuint), 2.0f, 7.0f},
      {EASE(EaseOutSine), 2.0f, 7.0f},
      {EASE(EaseInOutCirc), 2.0f, 7.0f},
      {EASE(EaseInOutExpo), 2.0f + 5.0f / 2048.0f, 7.0f - 5.0f / 2048.0f},
      {EASE(Linear), 2.0f, 7.0f},
      {EASE(Clerp), 2.0f, 7.0f},
      {EASE(Spring), 2.0f, 7.0f},
      {EASE(EaseInQuad), 2.0f, 7.0f},
      {EASE(EaseOutQuad), 2.0f, 7.0f},
      {EASE(EaseInOutQuad), 2.0f, 7.0f},
      {EASE(EaseInCubic), 2.0f, 7.0f},
      {EASE(EaseOutCubic), 2.0f, 7.0f},
      {EASE(EaseInOutCubic), 2.0f, 7.0f},
      {EASE(EaseInQuart), 2.0f, 7.0f},
      {EASE(EaseOutQuart), 2.0f, 7.0f},
      {EASE(EaseInOutQuart), 2.0f, 7.0f},
      {EASE(EaseInQuint), 2.0f, 7.0f},
      {EASE(EaseInOutQuint), 2.0f, 7.0f},
      {EASE(EaseInSine), 2.0f, 7.0f},
      {EASE(EaseInOutSine), 2.0f, 7.0f},
      {EASE(EaseInExpo), 2.0f + 5.0f / 1024.0f, 7.0f},
      {EASE(EaseOutExpo), 2.0f, 7.0f - 5.0f / 1024.0f},
      {EASE(EaseInCirc), 2.0f, 7.0f},
      {EASE(EaseOutCirc), 2.0f, 7.0f},
      {EASE(EaseInBack), 2.0f, 7.0f},
      {EASE(EaseOutBack), 2.0f, 7.0f},
      {EASE(EaseInOutBack), 2.0f, 7.0f},
      {EASE(Pow), 2.0f, 7.0f},
  };
  for (const Ends& c : cases) {
    EXPECT_NEAR(c.fn(2.0f, 7.0f, 0.0f), c.atZero, 2e-6f) << c.name << " at 0";
    EXPECT_NEAR(c.fn(2.0f, 7.0f, 1.0f), c.atOne, 2e-6f) << c.name << " at 1";
  }
}

// In-out curves pass the middle of the range at half time (where the doubled progress is exactly
// 1, the start of the second half) and their second half mirrors the first through that point.
TEST(EasingTest, InOutCurvesAreSymmetricAboutTheMiddle) {
  const std::vector<std::pair<const char*, Easing::Func>> inOut = {
      {EASE(EaseInOutQuad)}, {EASE(EaseInOutCubic)}, {EASE(EaseInOutQuart)}, {EASE(EaseInOutQuint)},
      {EASE(EaseInOutSine)}, {EASE(EaseInOutExpo)},  {EASE(EaseInOutCirc)},  {EASE(EaseInOutBack)},
  };
  const float start = 2.0f;
  const float end = 7.0f;
  for (const auto& [name, fn] : inOut) {
    EXPECT_NEAR(fn(start, end, 0.5f), 4.5f, 2e-6f) << name << " at 0.5";
    for (float v : {0.1f, 0.25f, 0.4f}) {
      EXPECT_NEAR(fn(start, end, v) + fn(start, end, 1.0f - v), start + end, 4e-6f)
          << name << " at " << v << " and " << 1.0f - v;
    }
  }
}

// Each Out curve is its In curve played backwards and flipped: Out(v) = start + end - In(1 - v).
TEST(EasingTest, OutCurvesMirrorInCurves) {
  struct Pair {
    const char* inName;
    Easing::Func in;
    const char* outName;
    Easing::Func out;
  };
  const std::vector<Pair> pairs = {
      {EASE(EaseInQuad), EASE(EaseOutQuad)},   {EASE(EaseInCubic), EASE(EaseOutCubic)},
      {EASE(EaseInQuart), EASE(EaseOutQuart)}, {EASE(EaseInQuint), EASE(EaseOutQuint)},
      {EASE(EaseInSine), EASE(EaseOutSine)},   {EASE(EaseInExpo), EASE(EaseOutExpo)},
      {EASE(EaseInCirc), EASE(EaseOutCirc)},   {EASE(EaseInBack), EASE(EaseOutBack)},
  };
  const float start = 2.0f;
  const float end = 7.0f;
  for (const Pair& p : pairs) {
    for (float v : {0.2f, 0.5f, 0.7f}) {
      EXPECT_NEAR(p.out(start, end, v), start + end - p.in(start, end, 1.0f - v), 4e-6f)
          << p.outName << " vs " << p.inName << " at " << v;
    }
  }
}

// Easing types are stored as numbers in scene data, so their order is fixed.
TEST(EasingTest, ByIndexFollowsEasingTypeOrder) {
  using namespace Easing;
  const std::array<Func, 34> expected = {
      &Normal,          // 0
      &Bounce,          // 1
      &Bounce2,         // 2
      &Bounce3,         // 3
      &EaseOutQuint,    // 4
      &EaseOutSine,     // 5
      &EaseInOutCirc,   // 6
      &EaseInOutExpo,   // 7
      &Linear,          // 8
      &Clerp,           // 9
      &Spring,          // 10
      &EaseInQuad,      // 11
      &EaseOutQuad,     // 12
      &EaseInOutQuad,   // 13
      &EaseInCubic,     // 14
      &EaseOutCubic,    // 15
      &EaseInOutCubic,  // 16
      &EaseInQuart,     // 17
      &EaseOutQuart,    // 18
      &EaseInOutQuart,  // 19
      &EaseInQuint,     // 20
      &EaseInOutQuint,  // 21
      &EaseInSine,      // 22
      &EaseInOutSine,   // 23
      &EaseInExpo,      // 24
      &EaseOutExpo,     // 25
      &EaseInCirc,      // 26
      &EaseOutCirc,     // 27
      &EaseInBack,      // 28
      &EaseOutBack,     // 29
      &EaseInOutBack,   // 30
      nullptr,          // 31 AnimationCurve
      &Pow,             // 32
      nullptr,          // 33 AnimationCurve2
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ByIndex(static_cast<int>(i)), expected[i]) << "easing type " << i;
  }

  ASSERT_NE(ByIndex(12), nullptr);
  EXPECT_FLOAT_EQ(ByIndex(12)(0.0f, 1.0f, 0.5f), 0.75f);

  for (int outside : {-1, 34, INT_MIN, INT_MAX}) {
    EXPECT_EQ(ByIndex(outside), nullptr) << "easing type " << outside;
  }
}

#undef EASE

}  // namespace
