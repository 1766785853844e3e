// ScriptRunner: drives a World headless from a Script at a fixed frame rate: scripted taps,
// drags and keys go through the engine's input queue, expectations compare what the app shows,
// screenshots come from the headless backend. The first failed expectation stops the run.
#pragma once

#include <cstdio>
#include <string>

#include "frontend/Script.hpp"
#include "platform/Math.hpp"

namespace taman {

class World;
class SceneObject;
class HeadlessBackend;

class ScriptRunner {
 public:
  enum class Result { Finished, Quit, Failed };

  // `backend` may be null (screenshots then fail); messages go to `out`.
  ScriptRunner(World& world, HeadlessBackend* backend, int fps, std::FILE* out = stdout);

  // Runs every command; Quit when the script or the app quit, Failed after a failed
  // expectation or command (its line and reason in failureLine() and failure()).
  Result Run(const Script& script);
  [[nodiscard]] const std::string& failure() const noexcept { return failure_; }
  [[nodiscard]] int failureLine() const noexcept { return failureLine_; }
  // Where an object is on the screen (origin bottom-left): the centre of a UI rectangle, else
  // its position through the main camera. False when no active object has that name or path.
  [[nodiscard]] bool ScreenPositionOf(const std::string& nameOrPath, Vector2& out) const;
  // Advances one frame at the fixed rate.
  void Frame();

 private:
  bool Execute(const ScriptCommand& c);
  bool Fail(const ScriptCommand& c, const std::string& expected, const std::string& found);
  bool Locate(const ScriptCommand& c, const std::string& name, Vector2& out);
  [[nodiscard]] SceneObject* FindIncludingInactive(const std::string& nameOrPath) const;

  World& world_;
  HeadlessBackend* backend_;
  int fps_;
  std::FILE* out_;
  std::string failure_;
  int failureLine_ = 0;
  std::size_t logMark_ = 0;  // log lines before this were seen by an earlier `expect log`
};

}  // namespace taman
