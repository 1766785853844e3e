/*
 * Steps a world at a fixed frame rate through a list of parsed commands and turns the names in
 * them into objects and screen points. Run hands each command to its verb's function, which calls
 * back for frames, lookups and positions. A verb that fails records line and reason through Fail
 * or Error and returns false, which ends the run. Names without an index go to the world's own
 * lookup first, those with one are walked here. The log marks and the sound listener belong to the
 * current world, so Attach has to follow whenever world_ changes.
 */
#include "frontend/ScriptRunner.hpp"

#include <cmath>
#include <functional>

#include "frontend/AppPaths.hpp"
#include "frontend/HeadlessBackend.hpp"
#include "frontend/ScriptRunnerSupport.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

namespace fs = std::filesystem;
using namespace script;

namespace {

// Depth first, a parent before its children. An object that is not alive is not returned itself,
// but its children are still searched.
SceneObject* FindByName(const SceneObject& o, const std::string& name) {
  if (o.name() == name && o.life().Alive()) return const_cast<SceneObject*>(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (SceneObject* hit = FindByName(*o.child(i), name)) return hit;
  return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, HeadlessBackend* backend, int fps, std::FILE* out)
    : world_(&world), backend_(backend), fps_(fps), out_(out) {
  Attach();
}

ScriptRunner::~ScriptRunner() {
  // The listener holds a plain pointer to the world, so it is taken off here. The world passed to
  // the constructor must therefore outlive the runner.
  world_->audio().SetStartListener({});
  // The worlds made here go with the runner; the backend must not draw them after that.
  if (!worlds_.empty() && backend_) backend_->Detach();
}

void ScriptRunner::Attach() {
  // The marks are positions in one world's log and mean nothing in another's, so they start again
  // from 0.
  logMark_ = markLine_ = 0;
  quitSeen_ = false;
  touching_ = false;
  World* w = world_;
  // Captures the world and not the runner, so a sound is written to the log of the world that
  // played it even after world_ points elsewhere.
  w->audio().SetStartListener([w](const SoundSource& source, const AudioClip& clip) {
    w->log().Write("sound: start " + ClipName(clip) + " on " + source.object().name());
  });
}

void ScriptRunner::Frame() {
  world_->Step(1.0f / static_cast<float>(fps_));
  if (backend_) backend_->Tick();
}

bool ScriptRunner::FramesUntil(double seconds, const std::function<bool()>& holds) {
  // Tested before any frame, so a condition that already holds costs no time, and 0 seconds means
  // one look. 2 s at 60 fps allows up to 120 frames with a test after each.
  if (holds()) return true;
  const long frames = static_cast<long>(std::ceil(seconds * fps_ - 1e-6));
  for (long i = 0; i < frames && !world_->quitRequested(); ++i) {
    Frame();
    if (holds()) return true;
  }
  return false;
}

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  const auto& commands = script.commands();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScriptCommand& c = commands[i];
    // Checked before the verb runs, so a command that needs a running app never steps one that has
    // quit.
    if (world_->quitRequested() && !c.verb->afterQuit) {
      failureLine_ = c.line;
      failure_ =
          quitSeen_ ? "the app has quit: only restart, kill or quit may follow" : "the app quit";
      return Result::Failed;
    }
    // The verb has to set the failure through Fail or Error before it returns false; nothing is
    // filled in here.
    if (!c.verb->run(*this, c)) return Result::Failed;
    if (scriptQuit_) return Result::Quit;
    // A quit the next line expects (a key that quits at once) is left for it to see.
    const bool expected = i + 1 < commands.size() && commands[i + 1].name() == "expect quit";
    // Blames the command during which the app went. Once quitSeen_ is set the quit is accounted
    // for, and later commands pass this test.
    if (world_->quitRequested() && !quitSeen_ && !expected) {
      failureLine_ = c.line;
      failure_ = "the app quit";
      return Result::Failed;
    }
  }
  return world_->quitRequested() ? Result::Quit : Result::Finished;
}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& expected,
                        const std::string& found) {
  failureLine_ = c.line;
  failure_ = "expected " + expected + ", found " + found;
  return false;
}

bool ScriptRunner::Error(const ScriptCommand& c, const std::string& message) {
  failureLine_ = c.line;
  failure_ = message;
  return false;
}

fs::path ScriptRunner::InData(std::string_view name) const {
  // Joining with an absolute name drops the folder and yields that name alone, as the path
  // operator does.
  return (dataFolder_.empty() ? AppPaths::UserDataDir() : dataFolder_) / fs::path(name);
}

fs::path ScriptRunner::Input(std::string_view name) const {
  const fs::path p(name);
  // Without a script folder a relative name is left as it is, and so counts from the working
  // directory.
  return p.is_absolute() || scriptFolder_.empty() ? p : scriptFolder_ / p;
}

SceneObject* ScriptRunner::Resolve(const std::string& nameOrPath, bool activeOnly) const {
  const auto usable = [&](SceneObject* o) {
    return o && (!activeOnly || (o->activeInHierarchy() && !o->destroyed())) ? o : nullptr;
  };
  // This and FindIncludingInactive call each other. Their tests for "[" are opposites, so a name
  // is handed over once and never comes back; change both together.
  if (nameOrPath.find('[') == std::string::npos)
    return activeOnly ? world_->Find(nameOrPath) : FindIncludingInactive(nameOrPath);
  std::vector<Step> steps;
  if (!SplitPath(nameOrPath, steps)) return nullptr;
  // Indexes count from 0: "Choice[2]" is the third live root of that name or, failing that, the
  // third such child of the first parent that has any.
  if (steps.size() == 1) {
    // A lone Name[k]: the kth of the first siblings of that name, roots first.
    if (SceneObject* o = NthNamed(world_->roots(), steps[0].name, steps[0].index)) return usable(o);
    for (const auto& root : world_->roots())
      if (const SceneObject* p = Live(*root) ? FirstParentOf(*root, steps[0].name) : nullptr) {
        // The countdown stands last in the condition, so only live children of the right name use
        // it up. If this parent has too few, the search ends with null and tries no other parent.
        for (std::size_t i = 0, k = steps[0].index; i < p->childCount(); ++i)
          if (p->child(i)->name() == steps[0].name && Live(*p->child(i)) && k-- == 0)
            return usable(p->child(i));
        return nullptr;
      }
    return nullptr;
  }
  // A path with an index starts at a root and goes down one level a step; a step without a match
  // leaves node null and ends the loop. Whether the object is active is asked only of the last
  // one.
  SceneObject* node = NthNamed(world_->roots(), steps[0].name, steps[0].index);
  for (std::size_t s = 1; node && s < steps.size(); ++s) {
    SceneObject* next = nullptr;
    for (std::size_t i = 0, k = steps[s].index; i < node->childCount(); ++i)
      if (node->child(i)->name() == steps[s].name && Live(*node->child(i)) && k-- == 0) {
        next = node->child(i);
        break;
      }
    node = next;
  }
  return usable(node);
}

SceneObject* ScriptRunner::FindIncludingInactive(const std::string& nameOrPath) const {
  if (nameOrPath.find('[') != std::string::npos) return Resolve(nameOrPath, false);
  // An active object wins over an inactive one of the same name, even one earlier in the tree.
  if (SceneObject* active = world_->Find(nameOrPath)) return active;
  const std::size_t slash = nameOrPath.find('/');
  for (const auto& root : world_->roots()) {
    if (!root->life().Alive()) continue;
    if (slash == std::string::npos) {
      if (SceneObject* hit = FindByName(*root, nameOrPath)) return hit;
    } else if (root->name() == nameOrPath.substr(0, slash)) {
      if (SceneObject* hit = root->Find(std::string_view(nameOrPath).substr(slash + 1))) return hit;
    }
  }
  return nullptr;
}

Vector2 ScriptRunner::PositionOf(const SceneObject& o) const {
  if (auto* rt = o.GetComponent<RectTransform>()) return rt->ScreenRect().center();
  return Camera::Main(*world_).WorldToScreenPoint(o.position()).xy();
}

bool ScriptRunner::ScreenPositionOf(const std::string& nameOrPath, Vector2& out) const {
  SceneObject* o = Resolve(nameOrPath, true);
  if (!o) return false;
  out = PositionOf(*o);
  return true;
}

bool ScriptRunner::Locate(const ScriptCommand& c, const std::string& name, Vector2& out) {
  // Only active objects can be aimed at. The wider search runs after a miss, purely to word the
  // message.
  if (ScreenPositionOf(name, out)) return true;
  return Fail(c, "an active object " + Quote(name),
              FindIncludingInactive(name) ? "it is inactive" : "no object of that name");
}

}  // namespace taman
