// The script verbs that wait for the log, a scene or an object, watch the app quit or keep running,
// and start it again.
#include "frontend/ScriptVerbRuns.hpp"

#include <cmath>

#include "frontend/HeadlessBackend.hpp"
#include "platform/PreferenceStore.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/PaintingStore.hpp"
#include "platform/scene/SceneManager.hpp"

namespace taman {

using namespace script;

// ---- waits for a condition
bool ScriptVerbRuns::FindLog(R& r, std::string_view line) {
  // A hit moves the mark past the found line, so each line can satisfy one check and checks must
  // follow the order of the log. With the lines A, B, A, looking for A works twice and then fails,
  // and B can no longer be found after the second A. A miss leaves the mark where it was.
  const auto& lines = r.world().log().lines();
  if (r.logMark_ > lines.size()) r.logMark_ = 0;  // the log was cleared
  for (std::size_t i = r.logMark_; i < lines.size(); ++i)
    if (lines[i] == line) {
      r.logMark_ = i + 1;
      return true;
    }
  return false;
}

// Lists the lines from the mark on. As a failed FindLog does not move the mark, these are the very
// lines it searched.
std::string ScriptVerbRuns::LogSince(R& r) {
  const auto& lines = r.world().log().lines();
  std::string seen;
  for (std::size_t i = r.logMark_; i < lines.size(); ++i) seen += "\n  " + Quote(lines[i]);
  return seen.empty() ? "no log line since the last expect log" : "only:" + seen;
}

std::string ScriptVerbRuns::Within(const C& c) {
  return " within " + Number(c.seconds) + " seconds";
}
bool ScriptVerbRuns::WaitForLog(R& r, const C& c) {
  // The polling uses FindLog, so a line waited for is used up and a later `expect log` needs
  // another one.
  return r.FramesUntil(c.seconds, [&] { return FindLog(r, c.text); }) ||
         r.Fail(c, "log line " + Quote(c.text) + Within(c), LogSince(r));
}

bool ScriptVerbRuns::WaitForScene(R& r, const C& c) {
  const auto now = [&] { return r.world().scenes().activeSceneName(); };
  return r.FramesUntil(c.seconds, [&] { return now() == c.text; }) ||
         r.Fail(c, "scene " + std::string(c.text) + Within(c), "scene " + now());
}

// A missing object counts as inactive here. Waiting for "false" therefore succeeds when the object
// is gone, whereas ExpectActive fails for a missing one.
bool ScriptVerbRuns::IsActive(R& r, std::string_view path) {
  SceneObject* o = r.FindIncludingInactive(std::string(path));
  return o && o->activeInHierarchy() && !o->destroyed();
}

bool ScriptVerbRuns::WaitForActive(R& r, const C& c) {
  return r.FramesUntil(c.seconds, [&] { return IsActive(r, c.object) == c.flag; }) ||
         r.Fail(c, Quote(c.object) + (c.flag ? " active" : " inactive") + Within(c),
                r.FindIncludingInactive(std::string(c.object))
                    ? (c.flag ? "it stayed inactive" : "it stayed active")
                    : "no object of that name");
}

bool ScriptVerbRuns::WaitForText(R& r, const C& c) {
  // Looks the object up anew at each poll, as it may appear or be replaced while frames run; a
  // kept pointer could go stale.
  const auto shows = [&] {
    const std::string* shown = ShownText(r, c.object, nullptr);
    return shown && *shown == c.text;
  };
  if (r.FramesUntil(c.seconds, shows)) return true;
  std::string why;
  const std::string* shown = ShownText(r, c.object, &why);
  return r.Fail(c, "text " + Quote(c.text) + Within(c), shown ? Quote(*shown) : why);
}

bool ScriptVerbRuns::ExpectQuit(R& r, const C& c) {
  if (r.FramesUntil(c.seconds, [&] { return r.world().quitRequested(); })) {
    r.quitSeen_ = true;
    return true;
  }
  return r.Fail(c, "the app to quit" + Within(c),
                "it still running in scene " + r.world().scenes().activeSceneName());
}

bool ScriptVerbRuns::ExpectRunning(R& r, const C& c) {
  // Part of a frame counts as a whole one: 0.01 seconds at 60 frames a second is 0.6, so 1 frame.
  // The small subtraction keeps a rounding error such as 60.00000001 from adding a 61st.
  const long frames = static_cast<long>(std::ceil(c.seconds * r.fps_ - 1e-6));
  for (long i = 0; i < frames; ++i) {
    r.Frame();
    if (r.world().quitRequested())
      return r.Fail(c, "the app running for " + Number(c.seconds) + " seconds",
                    "it quit after " + Number((i + 1.0) / r.fps_) + " seconds");
  }
  return true;
}

bool ScriptVerbRuns::ExpectLog(R& r, const C& c) {
  return FindLog(r, c.text) || r.Fail(c, "log line " + Quote(c.text), LogSince(r));
}

bool ScriptVerbRuns::ExpectNoLog(R& r, const C& c) {
  const auto& lines = r.world().log().lines();
  if (r.markLine_ > lines.size()) r.markLine_ = 0;
  for (std::size_t i = r.markLine_; i < lines.size(); ++i)
    if (lines[i] == c.text)
      return r.Fail(
          c, "no log line " + Quote(c.text) + " since the " + (r.markLine_ ? "last mark" : "start"),
          "it was written (line " + std::to_string(i - r.markLine_ + 1) + " since)");
  return true;
}

// ---- the app's life
bool ScriptVerbRuns::Restart(R& r, const C& c, bool orderly) {
  if (!r.maker_) return r.Error(c, "this run cannot start the app again");
  World& old = r.world();
  if (orderly) {
    // As a quit does: the store saved, every object's end run (a canvas saves its painting).
    old.prefs().Save();
    // The pointers are copied first, because destroying a root can change the list that roots()
    // returns.
    std::vector<SceneObject*> roots;
    for (const auto& root : old.roots()) roots.push_back(root.get());
    for (SceneObject* root : roots) old.DestroyImmediate(*root);
    // Comes after the objects' end, so that paintings saved by it are on disk before the next
    // world is made.
    PaintingStore::Shared().Flush();
  }
  // A killed world is only left behind, never stepped or saved again.
  std::string error;
  // The new world is made before the runner lets go of the old one, so on failure world_ still
  // points to a world that exists, though an orderly restart has already emptied it.
  std::unique_ptr<World> next = r.maker_(error);
  if (!next) return r.Error(c, "cannot start the app again: " + error);
  // Drops the old world only if it is the last one the runner owns. The backend is detached first,
  // while that world still exists; `old` must not be used after the pop.
  if (orderly && !r.worlds_.empty() && r.worlds_.back().get() == &old) {
    if (r.backend_) r.backend_->Detach();
    r.worlds_.pop_back();
  }
  r.worlds_.push_back(std::move(next));
  // Has to be set before Attach and the backend, which work on r.world().
  r.world_ = r.worlds_.back().get();
  r.Attach();
  if (r.backend_) {
    if (!r.backend_->Attach(r.world(), error)) return r.Error(c, error);
    r.backend_->Present(r.world());
  }
  return true;
}

bool ScriptVerbRuns::RestartApp(R& r, const C& c) { return Restart(r, c, true); }
bool ScriptVerbRuns::Kill(R& r, const C& c) { return Restart(r, c, false); }

}  // namespace taman
