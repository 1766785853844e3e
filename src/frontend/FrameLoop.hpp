// FrameLoop: the two ways the app runs. In a window: input, World::Step with the real Δt, sound,
// then drawing, paced by vsync or a 60 Hz timer that sleeps in the event wait; a world at rest
// sleeps there until input or its next due routine, so an idle window costs almost nothing.
// Headless: a script drives the world at a fixed frame rate.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace taman {

class World;
class Script;
class ScriptRunner;

class FrameLoop {
 public:
  // Opens the window (and sound after the first frame, if there is a device) and runs until the app
  // quits. Returns the process exit code.
  static int RunWindowed(World& world);
  // How long the window may sleep after a frame: 0 while the world has work due within a frame
  // or draws by itself, or its picture changed in the last `unchangedFrames` < kQuietFrames
  // frames; else until a frame before its next due routine, at most kRestCheck (Update steps may
  // change something without the world knowing beforehand).
  [[nodiscard]] static double RestSeconds(World& world, int unchangedFrames);
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr double kRestCheck = 0.25;
  static constexpr int kQuietFrames = 2;

  // Runs `script` headless at `fps`. The first frame is drawn before the script starts. Returns
  // 0 when the script ends or quits, 1 on a failed expectation (reported on `err` as
  // "FILE:LINE: expected ..., found ..."). `setUp` may configure the runner first.
  static int RunHeadless(World& world, const Script& script, const std::string& scriptName, int fps,
                         std::FILE* err = stderr,
                         const std::function<void(ScriptRunner&)>& setUp = {});
};

}  // namespace taman
