#pragma once

// Easing curves for tweens. Each function maps a progress `value` (0 when a tween starts, 1 when
// it ends) to a point between `start` and `end`; the tween component calls them with start 0 and
// end 1 and feeds the result to whatever it animates. They are pure: no state, any float accepted.
//
// A few curves do not land exactly on their ends: the Expo curves stop 1/1024 (in-out: 1/2048)
// short, Back and Spring overshoot on the way, Bounce3 ignores start and end altogether, and
// Clerp moves along the shorter way around the circle, so it may finish 360 degrees off `end`.

// Every easing type, in the order of its value in scene data (Normal = 0 ... AnimationCurve2 =
// 33): the one list that the tween component's EasingType, the functions below and the lookup
// by value are all made from. FUNC names a curve computed by the function of that name; CURVE
// one drawn from an animation curve that the tween component holds.
#define VESPERTOP_EASINGS(FUNC, CURVE) \
  FUNC(Normal)                         \
  FUNC(Bounce)                         \
  FUNC(Bounce2)                        \
  FUNC(Bounce3)                        \
  FUNC(EaseOutQuint)                   \
  FUNC(EaseOutSine)                    \
  FUNC(EaseInOutCirc)                  \
  FUNC(EaseInOutExpo)                  \
  FUNC(Linear)                         \
  FUNC(Clerp)                          \
  FUNC(Spring)                         \
  FUNC(EaseInQuad)                     \
  FUNC(EaseOutQuad)                    \
  FUNC(EaseInOutQuad)                  \
  FUNC(EaseInCubic)                    \
  FUNC(EaseOutCubic)                   \
  FUNC(EaseInOutCubic)                 \
  FUNC(EaseInQuart)                    \
  FUNC(EaseOutQuart)                   \
  FUNC(EaseInOutQuart)                 \
  FUNC(EaseInQuint)                    \
  FUNC(EaseInOutQuint)                 \
  FUNC(EaseInSine)                     \
  FUNC(EaseInOutSine)                  \
  FUNC(EaseInExpo)                     \
  FUNC(EaseOutExpo)                    \
  FUNC(EaseInCirc)                     \
  FUNC(EaseOutCirc)                    \
  FUNC(EaseInBack)                     \
  FUNC(EaseOutBack)                    \
  FUNC(EaseInOutBack)                  \
  CURVE(AnimationCurve)                \
  FUNC(Pow)                            \
  CURVE(AnimationCurve2)

namespace Easing {

using Func = float (*)(float start, float end, float value);

#define VESPERTOP_EASING_DECLARE(name) float name(float start, float end, float value);
#define VESPERTOP_EASING_SKIP(name)
VESPERTOP_EASINGS(VESPERTOP_EASING_DECLARE, VESPERTOP_EASING_SKIP)
#undef VESPERTOP_EASING_DECLARE

#define VESPERTOP_EASING_COUNT(name) +1
// How many easing types there are.
constexpr int kCount = 0 VESPERTOP_EASINGS(VESPERTOP_EASING_COUNT, VESPERTOP_EASING_COUNT);
#undef VESPERTOP_EASING_COUNT
#undef VESPERTOP_EASING_SKIP

// The function for an easing type value as stored in scene data (Normal = 0 ... AnimationCurve2 =
// 33). The two curve-driven types (31 and 33) belong to the tween component, so they and any value
// outside 0..33 give nullptr.
Func ByIndex(int easingType);

}  // namespace Easing
