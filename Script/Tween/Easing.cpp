#include "Script/Tween/Easing.h"

#include <array>
#include <cmath>

// All arithmetic is 32-bit float. The literals (odd-looking ones included) and the order of
// operations are deliberate; keep them as they are.

namespace Easing {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

float Clamp01(float value) {
  if (value < 0.0f) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

}  // namespace

float Normal(float start, float end, float value) {
  return start + (end - start) * value;
}

// Bouncing ball landing on `end`: four parabolic arcs of shrinking height.
float Bounce(float start, float end, float value) {
  const float c = end - start;
  float f;
  if (value < 0.36363637f) {
    f = 7.5625f * value * value;
  } else if (value < 0.72727275f) {
    const float u = value - 0.54545456f;
    f = 7.5625f * u * u + 0.75f;
  } else if (static_cast<double>(value) < 0.9090909090909091) {
    const float u = value - 0.8181818f;
    f = 7.5625f * u * u + 0.9375f;
  } else {
    // Also taken past the end of the tween: values above 1 keep following the last arc.
    const float u = value - 0.95454544f;
    f = 7.5625f * u * u + 0.984375f;
  }
  return start + c * f;
}

// Reaches `end` at half time, then three shrinking dips (0.15, 0.1 and 0.05 deep) back to `end`.
// Each factor is a dip's depth over its squared half-width as rounded in float, so every arc
// touches 1 at both of its ends. From value 1 on it stays at `end`.
float Bounce2(float start, float end, float value) {
  const float c = end - start;
  float f;
  if (value < 0.5f) {
    f = 4.0f * value * value;
  } else if (value < 0.7f) {
    const float u = value - 0.6f;
    f = 14.999999f * u * u + 0.85f;
  } else if (value < 0.9f) {
    const float u = value - 0.79999995f;
    f = 10.000004f * u * u + 0.9f;
  } else if (value < 1.0f) {
    const float u = value - 0.95f;
    f = 19.999996f * u * u + 0.95f;
  } else {
    f = 1.0f;
  }
  return start + c * f;
}

// A 0-to-1 pop regardless of start and end: half a sine wave up to 1 at value 0.6, then one
// sine-shaped dip to 0.95 (at 0.8) and back up to 1 (at 1).
float Bounce3(float /*start*/, float /*end*/, float value) {
  if (value < 0.6f) return std::sin((value - 0.3f) * kPi / 0.6f) * 0.5f + 0.5f;
  return (std::sin((value - 0.40000004f) * kPi * 2.0f / 0.39999998f - kHalfPi) * 0.5f + 0.5f) *
             0.05f +
         0.95f;
}

float EaseOutQuint(float start, float end, float value) {
  const float c = end - start;
  const float t = value - 1.0f;
  return start + c * (t * t * t * t * t + 1.0f);
}

float EaseOutSine(float start, float end, float value) {
  const float c = end - start;
  return start + c * std::sin(value * kHalfPi);
}

float EaseInOutCirc(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start - c / 2.0f * (std::sqrt(1.0f - t * t) - 1.0f);
  const float u = t - 2.0f;
  return start + c / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float EaseInOutExpo(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * std::pow(2.0f, 10.0f * (t - 1.0f));
  return start + c / 2.0f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
}

float Linear(float start, float end, float value) {
  return start + (end - start) * Clamp01(value);
}

// Angles in degrees, turning the short way round. Crossing 0/360 it does not wrap the result:
// 350 -> 10 passes 360 and ends at 370, which is the same heading as 10.
float Clerp(float start, float end, float value) {
  const float c = end - start;
  if (c < -180.0f) return start + (360.0f - start + end) * value;
  if (c > 180.0f) return start - (360.0f - end + start) * value;
  return start + c * value;
}

// Overshoots `end` early (about 1.05 at half time) and wobbles in to land exactly on it at 1.
// The progress is clamped to 0..1 first.
float Spring(float start, float end, float value) {
  const float c = end - start;
  const float v = Clamp01(value);
  const float w = std::sin(v * kPi * (2.5f * v * v * v + 0.2f));
  const float f = (v + std::pow(1.0f - v, 2.2f) * w) * (1.0f + 1.2f * (1.0f - v));
  return start + c * f;
}

float EaseInQuad(float start, float end, float value) {
  const float c = end - start;
  return start + c * value * value;
}

float EaseOutQuad(float start, float end, float value) {
  const float c = end - start;
  return start - c * value * (value - 2.0f);
}

float EaseInOutQuad(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * t * t;
  const float u = t - 1.0f;
  return start - c / 2.0f * (u * (u - 2.0f) - 1.0f);
}

float EaseInCubic(float start, float end, float value) {
  const float c = end - start;
  return start + c * value * value * value;
}

float EaseOutCubic(float start, float end, float value) {
  const float c = end - start;
  const float t = value - 1.0f;
  return start + c * (t * t * t + 1.0f);
}

float EaseInOutCubic(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * t * t * t;
  const float u = t - 2.0f;
  return start + c / 2.0f * (u * u * u + 2.0f);
}

float EaseInQuart(float start, float end, float value) {
  const float c = end - start;
  return start + c * value * value * value * value;
}

float EaseOutQuart(float start, float end, float value) {
  const float c = end - start;
  const float t = value - 1.0f;
  return start - c * (t * t * t * t - 1.0f);
}

float EaseInOutQuart(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * t * t * t * t;
  const float u = t - 2.0f;
  return start - c / 2.0f * (u * u * u * u - 2.0f);
}

float EaseInQuint(float start, float end, float value) {
  const float c = end - start;
  return start + c * value * value * value * value * value;
}

float EaseInOutQuint(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * t * t * t * t * t;
  const float u = t - 2.0f;
  return start + c / 2.0f * (u * u * u * u * u + 2.0f);
}

float EaseInSine(float start, float end, float value) {
  const float c = end - start;
  return start + c - c * std::cos(value * kHalfPi);
}

float EaseInOutSine(float start, float end, float value) {
  const float c = end - start;
  return start - c / 2.0f * (std::cos(kPi * value) - 1.0f);
}

float EaseInExpo(float start, float end, float value) {
  const float c = end - start;
  return start + c * std::pow(2.0f, 10.0f * (value - 1.0f));
}

float EaseOutExpo(float start, float end, float value) {
  const float c = end - start;
  return start + c * (1.0f - std::pow(2.0f, -10.0f * value));
}

float EaseInCirc(float start, float end, float value) {
  const float c = end - start;
  return start - c * (std::sqrt(1.0f - value * value) - 1.0f);
}

float EaseOutCirc(float start, float end, float value) {
  const float c = end - start;
  const float t = value - 1.0f;
  return start + c * std::sqrt(1.0f - t * t);
}

// The Back curves pull back (In) or overshoot (Out) by about 10% of the distance.
float EaseInBack(float start, float end, float value) {
  const float c = end - start;
  return start + c * value * value * (2.70158f * value - 1.70158f);
}

float EaseOutBack(float start, float end, float value) {
  const float c = end - start;
  const float t = value - 1.0f;
  return start + c * (t * t * (2.70158f * t + 1.70158f) + 1.0f);
}

float EaseInOutBack(float start, float end, float value) {
  const float c = end - start;
  const float t = 2.0f * value;
  if (t < 1.0f) return start + c / 2.0f * t * t * (3.5949094f * t - 2.5949094f);
  const float u = t - 2.0f;
  return start + c / 2.0f * (u * u * (3.5949094f * u + 2.5949094f) + 2.0f);
}

// Same curve as EaseInQuad, under its own easing type.
float Pow(float start, float end, float value) {
  const float c = end - start;
  return start + c * (value * value);
}

namespace {

// Indexed by easing type value; the curve-driven types are left to the tween component.
#define VESPERTOP_EASING_FUNC(name) &name,
#define VESPERTOP_EASING_CURVE(name) nullptr,
constexpr std::array<Func, kCount> kByType = {
    VESPERTOP_EASINGS(VESPERTOP_EASING_FUNC, VESPERTOP_EASING_CURVE)};
#undef VESPERTOP_EASING_FUNC
#undef VESPERTOP_EASING_CURVE

}  // namespace

Func ByIndex(int easingType) {
  if (easingType < 0 || easingType >= static_cast<int>(kByType.size())) return nullptr;
  return kByType[static_cast<std::size_t>(easingType)];
}

}  // namespace Easing
