// FireworksShow: the end-of-game fireworks shared by the games that finish with one: a second of
// quiet, then five bursts 0.3 s apart at random points of the middle of the screen. Each game
// supplies its variant (which template, which sound) as the burst callback, and runs the show as
// a routine of its own component so that leaving the scene ends it:
//
//   StartRoutine(FireworksShow::Run(world(), [this](Vector3 at) { ... }));
#pragma once

#include <functional>

#include "platform/Math.hpp"
#include "platform/TimedRoutine.hpp"

namespace taman {

class World;

class FireworksShow {
 public:
  static constexpr double kStartDelay = 1.0;
  static constexpr double kInterval = 0.3;
  static constexpr int kBursts = 5;
  static constexpr float kHalfWidth = 2;   // x drawn from [-2, 2]
  static constexpr float kHalfHeight = 4;  // y drawn from [-4, 4]

  // Draws the burst's index and plays its sound; called after x and y are drawn.
  using Burst = std::function<void(Vector3 at)>;

  // Bursts at 1.3, 1.6, 1.9, 2.2 and 2.5 s after the start. `world` must outlive the routine,
  // which its owner's scene guarantees.
  static TimedRoutine Run(World& world, Burst burst);
};

}  // namespace taman
