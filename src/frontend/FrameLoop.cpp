#include "frontend/FrameLoop.hpp"

#include <algorithm>

#include "frontend/AudioDevice.hpp"
#include "frontend/HeadlessBackend.hpp"
#include "frontend/ScriptRunner.hpp"
#include "frontend/SdlBackend.hpp"
#include "frontend/UrlOpener.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"

namespace taman {

int FrameLoop::RunWindowed(World& world) {
  SdlBackend backend;
  std::string error;
  if (!backend.Init(world, error)) {
    std::fprintf(stderr, "taman: %s\n", error.c_str());
    return 1;
  }
  AudioDevice audio;
  if (!audio.Open(error)) world.log().Write("audio: no sound device (" + error + "), running silent");
  world.platform().openUrl = [](const std::string& url) { return UrlOpener::Open(url); };

  constexpr double kFrame = 1.0 / 60.0;
  constexpr double kLongestStep = 0.1;  // after a stall, time jumps at most this far in one frame
  double last = backend.Now();
  double next = last;
  bool drewLast = false;
  while (!world.quitRequested()) {
    // Sleep in the event wait until the next frame is due; vsync paces frames that draw.
    const double now = backend.Now();
    const double wait = backend.vsync() && drewLast ? 0.0 : next - now;
    backend.PollInput(world, wait);
    if (world.quitRequested()) break;
    const double t = backend.Now();
    if (t < next - 0.0005 && !(backend.vsync() && drewLast)) continue;  // woken early by input
    const float dt = static_cast<float>(std::clamp(t - last, 0.0, kLongestStep));
    last = t;
    next = std::max(next + kFrame, t);
    world.Step(dt);
    audio.Pump(world, dt);
    drewLast = backend.Present(world);
  }
  world.prefs().Save();
  return 0;
}

int FrameLoop::RunHeadless(World& world, const Script& script, const std::string& scriptName,
                           int fps, std::FILE* err) {
  HeadlessBackend backend(fps);
  std::string error;
  if (!backend.Init(world, error)) {
    std::fprintf(err, "taman: %s\n", error.c_str());
    return 1;
  }
  backend.Present(world);
  ScriptRunner runner(world, &backend, fps);
  const ScriptRunner::Result result = runner.Run(script);
  world.prefs().Save();
  if (result == ScriptRunner::Result::Failed) {
    std::fflush(stdout);
    std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), runner.failureLine(),
                 runner.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace taman
