#include "flashcards/FireworksShow.hpp"

#include "platform/World.hpp"

namespace taman {

TimedRoutine FireworksShow::Run(World& world, Burst burst) {
  co_await Wait(kStartDelay);
  for (int i = 0; i < kBursts; ++i) {
    co_await Wait(kInterval);
    // x before y, then the variant's own draws: a seeded run repeats the same show.
    const float x = world.random().Range(-kHalfWidth, kHalfWidth);
    const float y = world.random().Range(-kHalfHeight, kHalfHeight);
    if (burst) burst(Vector3{x, y, 0});
  }
}

}  // namespace taman
