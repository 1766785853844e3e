// ScriptRunner: drives a World headless from a Script at a fixed frame rate: scripted taps,
// drags and keys go through the engine's input queue, expectations compare what the app shows,
// plays and writes, screenshots and pixels come from the headless backend. The first failed
// expectation stops the run, and so does an app that quits while the script did not expect it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Script.hpp"
#include "platform/Math.hpp"

namespace taman {

class World;
class SceneObject;
class HeadlessBackend;
struct ScriptVerbRuns;

class ScriptRunner {
 public:
  enum class Result { Finished, Quit, Failed };
  // Makes the app again for `restart` and `kill`: a new world on the same preferences and data
  // folder, started from its first scene; null with `error` set when it cannot.
  using WorldMaker = std::function<std::unique_ptr<World>(std::string& error)>;

  // `backend` may be null (screenshots and pixels then fail); messages go to `out`.
  ScriptRunner(World& world, HeadlessBackend* backend, int fps, std::FILE* out = stdout);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void SetWorldMaker(WorldMaker maker) { maker_ = std::move(maker); }
  // The user data folder files are checked in and copied to (`expect file`, `copy-in`).
  void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
  // Where the files a script reads (references, fixtures) are found when named relatively.
  void SetScriptFolder(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }

  // Runs every command. Finished when the script ends with the app running, Quit at the
  // script's `quit` or after an `expect quit` saw the app go; Failed after a failed expectation
  // or command, or when the app quit unexpected (its line and reason in failureLine() and
  // failure()).
  Result Run(const Script& script);
  [[nodiscard]] const std::string& failure() const noexcept { return failure_; }
  [[nodiscard]] int failureLine() const noexcept { return failureLine_; }
  // Where an object is on the screen (origin bottom-left): the centre of a UI rectangle, else
  // its position through the main camera. False when no active object has that name or path.
  [[nodiscard]] bool ScreenPositionOf(const std::string& nameOrPath, Vector2& out) const;
  // Where an object is on the screen, as above, whatever its state.
  [[nodiscard]] Vector2 PositionOf(const SceneObject& object) const;
  // Advances one frame at the fixed rate.
  void Frame();
  // The world the script drives now (another one after a restart).
  [[nodiscard]] World& world() const noexcept { return *world_; }

 private:
  friend struct ScriptVerbRuns;
  bool Fail(const ScriptCommand& c, const std::string& expected, const std::string& found);
  bool Error(const ScriptCommand& c, const std::string& message);
  bool Locate(const ScriptCommand& c, const std::string& name, Vector2& out);
  // An object by name or path, where each step may take an index ("Choice[2]"); with
  // `activeOnly`, only one that is active in the hierarchy.
  [[nodiscard]] SceneObject* Resolve(const std::string& nameOrPath, bool activeOnly) const;
  [[nodiscard]] SceneObject* FindIncludingInactive(const std::string& nameOrPath) const;
  // Frames until `holds` is true or `seconds` have passed; false on the time out.
  bool FramesUntil(double seconds, const std::function<bool()>& holds);
  void Attach();  // hooks the current world's sound and log into the runner
  [[nodiscard]] std::filesystem::path InData(std::string_view name) const;
  [[nodiscard]] std::filesystem::path Input(std::string_view name) const;

  World* world_;
  HeadlessBackend* backend_;
  int fps_;
  std::FILE* out_;
  std::string failure_;
  int failureLine_ = 0;
  std::size_t logMark_ = 0;   // log lines before this were seen by an earlier `expect log`
  std::size_t markLine_ = 0;  // where the last `mark` was (0: the start)
  bool scriptQuit_ = false;
  bool quitSeen_ = false;  // an `expect quit` saw the app go
  WorldMaker maker_;
  std::vector<std::unique_ptr<World>> worlds_;  // made by restarts (killed ones kept unstepped)
  std::filesystem::path dataFolder_;
  std::filesystem::path scriptFolder_;
  // The pointer of the touch commands, when a finger is down.
  bool touching_ = false;
  Vector2 touchAt_;
};

}  // namespace taman
