/*
 * Maps linear progress to eased progress for each curve. Ease fixes both ends before it picks a
 * formula, and the three bounce curves are all built from OutBounce.
 */
#include "platform/tween/TweenSettings.hpp"

#include <cmath>

namespace taman {

namespace {

// Four parabolas of equal steepness whose low points rise from 0 to 0.75, 0.9375 and 0.984375.
// They meet at 1: at t = 1/d the first gives n / (d * d) = 1, and so does the second.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Ease(TweenEase ease, float t) noexcept {
  // The ends are exact whatever the curve, so a finished tween lands on its value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // c3 is c1 + 1 so that inBack, c3 - c1 at t = 1, ends on 1.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case TweenEase::linear:
      return t;
    case TweenEase::inQuad:
      return t * t;
    case TweenEase::outQuad:
      return t * (2 - t);
    case TweenEase::inOutQuad:
      // The in-out curves join two halves at 0.5: here 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case TweenEase::inCubic:
      return t * t * t;
    case TweenEase::outCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case TweenEase::inOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case TweenEase::inSine:
      return 1 - std::cos(t * kPi / 2);
    case TweenEase::outSine:
      return std::sin(t * kPi / 2);
    case TweenEase::inOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case TweenEase::inBack:
      return c3 * t * t * t - c1 * t * t;
    case TweenEase::outBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case TweenEase::inOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case TweenEase::inElastic:
      // At t = 0 this formula alone gives about -0.0005, so it relies on the early return above.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case TweenEase::outElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case TweenEase::inOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case TweenEase::inBounce:
      // The out curve turned round in both time and value.
      return 1 - OutBounce(1 - t);
    case TweenEase::outBounce:
      return OutBounce(t);
    case TweenEase::inOutBounce:
      // Each half is a bounce at double speed and half height: t = 0.25 gives (1 - OutBounce(0.5))
      // / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;  // a value beyond the named ones (scenes may hold any number) runs linearly
}

}  // namespace taman
