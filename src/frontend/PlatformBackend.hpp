// PlatformBackend: the seam between the app and the machine, one small interface with one file
// per backend: a window (SdlBackend) or none (HeadlessBackend). The frame loop calls Init once,
// then each frame PollInput, World::Step and Present; Now is the backend's clock.
#pragma once

#include <string>

namespace taman {

class World;

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  // Makes the window or the offscreen target at the world's screen size; false with `error`.
  [[nodiscard]] virtual bool Init(World& world, std::string& error) = 0;
  // Hands the input that arrived to the world; waits up to `waitSeconds` for some to arrive.
  virtual void PollInput(World& world, double waitSeconds) = 0;
  // Seconds on the backend's clock.
  [[nodiscard]] virtual double Now() = 0;
  // Draws the world and shows it; false when the picture did not change and nothing was drawn.
  virtual bool Present(World& world) = 0;
};

}  // namespace taman
