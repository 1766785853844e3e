// TweenSettings: what one tween animates (move, scale, rotate, fade, punch), how its progress is
// shaped (easing) and how it repeats. Scene tweens (TweenAnimation) and code tweens
// (TweenSystem::MoveTo and friends) share it, so both follow the same timing rules.
#pragma once

#include "platform/Math.hpp"

namespace taman {

enum class TweenKind : int {
  move,           // position (see TweenSpace)
  scale,          // local scale
  rotate,         // Euler angles in degrees, each axis interpolated on its own (0 -> 360 spins)
  fade,           // alpha of the object's Graphics, in x
  punchScale,     // a kick of `to` added to the local scale that returns to where it began
  punchPosition,  // the same on the position
};

// Progress curves; every one maps 0 to 0 and 1 to 1 exactly.
enum class TweenEase : int {
  linear,
  inQuad,
  outQuad,
  inOutQuad,
  inCubic,
  outCubic,
  inOutCubic,
  inSine,
  outSine,
  inOutSine,
  inBack,
  outBack,
  inOutBack,
  inElastic,
  outElastic,
  inOutElastic,
  inBounce,
  outBounce,
  inOutBounce,
};

enum class TweenLoop : int {
  none,      // one pass
  restart,   // each cycle starts again from the beginning
  pingPong,  // cycles alternate forwards and backwards
};

// Which position a move tween drives.
enum class TweenSpace : int {
  local,     // the local position
  world,     // the world position
  anchored,  // a UI element's anchored position (the local position on objects without one)
};

// Every member has an initialiser, so code names only what it sets: {.kind = ..., .to = ...}.
struct TweenSettings {
  TweenKind kind = TweenKind::move;
  Vector3 from{};           // fades: the alpha in x
  Vector3 to{};             // punches: the size of the kick
  bool fromCurrent = true;  // start from the value the object has when the tween starts
  bool relative = false;    // `to` is an offset from the start value
  float duration = 1;       // seconds of one cycle
  float speed = 0;          // > 0: duration = distance / speed, worked out when the tween starts
  float delay = 0;          // seconds before the first cycle
  TweenEase easing = TweenEase::linear;
  TweenLoop loop = TweenLoop::none;
  int loops = -1;  // cycles with a loop mode; negative: forever
  TweenSpace space = TweenSpace::local;
  bool includeChildren = false;  // fades: every Graphic below the object too
};

// The eased progress for t in [0, 1].
[[nodiscard]] float Ease(TweenEase ease, float t) noexcept;

}  // namespace taman
