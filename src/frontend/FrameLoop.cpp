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
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

namespace {

// What moves by itself without the world's routines, tweens or sounds knowing: particles and
// animators that show frames in turn.
bool DrawsByItself(World& world) {
  for (const ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
    if (p->isPlaying()) return true;
  for (const Animator* a : world.FindObjectsOfType<Animator>())
    if (a->animating()) return true;
  return false;
}

}  // namespace

double FrameLoop::RestSeconds(World& world, int unchangedFrames) {
  if (unchangedFrames < kQuietFrames || DrawsByItself(world)) return 0;
  // Woken a frame before the due time: the frame that runs then reaches it.
  const double due = world.SecondsUntilDue() - kFrame;
  return due > kFrame ? std::min(due, kRestCheck) : 0;
}

int FrameLoop::RunWindowed(World& world) {
  SdlBackend backend;
  std::string error;
  if (!backend.Init(world, error)) {
    std::fprintf(stderr, "taman: %s\n", error.c_str());
    return 1;
  }
  // Opened once the first frame is shown: finding no sound card can take ALSA 100 ms. The
  // window's icon waits as well.
  AudioDevice audio;
  bool audioTried = false;
  world.platform().openUrl = [](const std::string& url) { return UrlOpener::Open(url); };

  constexpr double kLongestStep = 0.1;  // after a stall, time jumps at most this far in one frame
  // At rest with music playing, the device is fed this much at a time (it holds up to 0.25 s).
  constexpr double kSoundChunk = 0.1;
  // With vsync the present itself waits for the display, so the timer wakes a little early; a
  // display that does not block (or a software renderer) is still held to 60 frames a second.
  const double early = backend.vsync() ? 0.003 : 0.0;
  double last = backend.Now();
  double next = last;
  int quiet = 0;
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
  // Scene time (and looping sound) moved on with no frame: the window slept at rest.
  const auto skip = [&](double seconds) {
    if (seconds <= 0) return;
    world.SkipTime(seconds);
    if (!audio.isOpen() || world.audio().playingCount() == 0) return;
    world.audio().Advance(static_cast<float>(seconds));
    audio.Pump(world, static_cast<float>(seconds));
  };
  while (!world.quitRequested()) {
    const double rest = RestSeconds(world, quiet);
    double elapsed = 0;
    if (rest > 0) {
      // At rest: asleep until input or the rest is over, waking only to feed the sound device
      // while music plays.
      const double until = last + rest;
      double fed = last;
      double t = backend.Now();
      while (!world.quitRequested()) {
        const bool sounding = audio.isOpen() && world.audio().playingCount() > 0;
        const double wake = sounding ? std::min(until, fed + kSoundChunk) : until;
        backend.PollInput(world, wake - backend.Now());
        t = backend.Now();
        if (backend.hadEvents() || t >= until - 0.0005) break;
        if (sounding && t >= wake - 0.0005) {
          skip(t - fed);
          fed = t;
        }
      }
      if (world.quitRequested()) break;
      // The frame that ends the rest covers its last kFrame.
      skip(t - fed - kFrame);
      elapsed = std::min(t - fed, kFrame);
      last = t;
      next = t;
    } else {
      // Sleep in the event wait until the next frame is due (input is taken as it comes).
      backend.PollInput(world, next - early - backend.Now());
      if (world.quitRequested()) break;
      const double t = backend.Now();
      if (t < next - early - 0.0005) continue;  // woken early by input
      elapsed = t - last;
      last = t;
    }
    const float dt = static_cast<float>(std::clamp(elapsed, 0.0, kLongestStep));
    next = std::max(next + kFrame, last);
    world.Step(dt);
    sayScene();
    audio.Pump(world, dt);
    quiet = backend.Present(world) ? 0 : quiet + 1;
    saySize();
    if (!audioTried) {
      audioTried = true;
      world.log().Write("first frame shown");
      backend.SetIcon(world);
      if (!audio.Open(error))
        world.log().Write("audio: no sound device (" + error + "), running silent");
      // The time opening took is not the scene's.
      last = backend.Now();
      next = last;
    }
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
