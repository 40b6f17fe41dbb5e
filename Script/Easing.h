#pragma once

// Easing curves for tweens. Each function maps a progress `value` (0 when a tween starts, 1 when
// it ends) to a point between `start` and `end`; the tween component calls them with start 0 and
// end 1 and feeds the result to whatever it animates. They are pure: no state, any float accepted.
//
// A few curves do not land exactly on their ends: the Expo curves stop 1/1024 (in-out: 1/2048)
// short, Back and Spring overshoot on the way, Bounce3 ignores start and end altogether, and
// Clerp moves along the shorter way around the circle, so it may finish 360 degrees off `end`.
namespace Easing {

using Func = float (*)(float start, float end, float value);

float Normal(float start, float end, float value);
float Bounce(float start, float end, float value);
float Bounce2(float start, float end, float value);
float Bounce3(float start, float end, float value);
float EaseOutQuint(float start, float end, float value);
float EaseOutSine(float start, float end, float value);
float EaseInOutCirc(float start, float end, float value);
float EaseInOutExpo(float start, float end, float value);
float Linear(float start, float end, float value);
float Clerp(float start, float end, float value);
float Spring(float start, float end, float value);
float EaseInQuad(float start, float end, float value);
float EaseOutQuad(float start, float end, float value);
float EaseInOutQuad(float start, float end, float value);
float EaseInCubic(float start, float end, float value);
float EaseOutCubic(float start, float end, float value);
float EaseInOutCubic(float start, float end, float value);
float EaseInQuart(float start, float end, float value);
float EaseOutQuart(float start, float end, float value);
float EaseInOutQuart(float start, float end, float value);
float EaseInQuint(float start, float end, float value);
float EaseInOutQuint(float start, float end, float value);
float EaseInSine(float start, float end, float value);
float EaseInOutSine(float start, float end, float value);
float EaseInExpo(float start, float end, float value);
float EaseOutExpo(float start, float end, float value);
float EaseInCirc(float start, float end, float value);
float EaseOutCirc(float start, float end, float value);
float EaseInBack(float start, float end, float value);
float EaseOutBack(float start, float end, float value);
float EaseInOutBack(float start, float end, float value);
float Pow(float start, float end, float value);

// The function for an easing type value as stored in scene data (Normal = 0 ... AnimationCurve2 =
// 33). The two curve-driven types (31 and 33) belong to the tween component, so they and any value
// outside 0..33 give nullptr.
Func ByIndex(int easingType);

}  // namespace Easing
