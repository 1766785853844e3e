#include "frontend/FrameLoop.hpp"

#include <algorithm>
#include <string>

#include "frontend/AudioDevice.hpp"
#include "frontend/HeadlessBackend.hpp"
#include "frontend/ScriptRunner.hpp"
#include "frontend/SdlBackend.hpp"
#include "frontend/UrlOpener.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

int FrameLoop::RunWindowed(World& world) {
  SdlBackend backend;
  std::string error;
  if (!backend.Init(world, error)) {
    std::fprintf(stderr, "taman: %s\n", error.c_str());
    return 1;
  }
  AudioDevice audio;
  if (!audio.Open(error))
    world.log().Write("audio: no sound device (" + error + "), running silent");
  world.platform().openUrl = [](const std::string& url) { return UrlOpener::Open(url); };

  constexpr double kFrame = 1.0 / 60.0;
  constexpr double kLongestStep = 0.1;  // after a stall, time jumps at most this far in one frame
  // With vsync the present itself waits for the display, so the timer wakes a little early; a
  // display that does not block (or a software renderer) is still held to 60 frames a second.
  const double early = backend.vsync() ? 0.003 : 0.0;
  double last = backend.Now();
  double next = last;
  // Each scene on show is said on stdout, so a bug report's log says where the child was.
  std::string shown;
  const auto sayScene = [&] {
    if (world.scenes().activeSceneName() == shown) return;
    shown = world.scenes().activeSceneName();
    world.log().Write("scene '" + shown + "'");
  };
  // So is the size the picture is laid out for, and whether it fills the screen.
  std::string shownSize;
  const auto saySize = [&] {
    const Screen& s = world.screen();
    std::string size = (s.fullScreen() ? "full screen " : "window ") + std::to_string(s.width()) +
                       "x" + std::to_string(s.height());
    if (size == shownSize) return;
    shownSize = size;
    world.log().Write(size);
  };
  sayScene();
  saySize();
  while (!world.quitRequested()) {
    // Sleep in the event wait until the next frame is due (input is taken as it comes).
    backend.PollInput(world, next - early - backend.Now());
    if (world.quitRequested()) break;
    const double t = backend.Now();
    if (t < next - early - 0.0005) continue;  // woken early by input
    const float dt = static_cast<float>(std::clamp(t - last, 0.0, kLongestStep));
    last = t;
    next = std::max(next + kFrame, t);
    world.Step(dt);
    sayScene();
    audio.Pump(world, dt);
    backend.Present(world);
    saySize();
  }
  world.prefs().Save();
  return 0;
}

int FrameLoop::RunHeadless(World& world, const Script& script, const std::string& scriptName,
                           int fps, std::FILE* err,
                           const std::function<void(ScriptRunner&)>& setUp) {
  HeadlessBackend backend(fps);
  std::string error;
  if (!backend.Init(world, error)) {
    std::fprintf(err, "taman: %s\n", error.c_str());
    return 1;
  }
  backend.Present(world);
  ScriptRunner runner(world, &backend, fps);
  if (setUp) setUp(runner);
  const ScriptRunner::Result result = runner.Run(script);
  runner.world().prefs().Save();
  if (result == ScriptRunner::Result::Failed) {
    std::fflush(stdout);
    std::fprintf(err, "%s:%d: %s\n", scriptName.c_str(), runner.failureLine(),
                 runner.failure().c_str());
    return 1;
  }
  return 0;
}

}  // namespace taman
