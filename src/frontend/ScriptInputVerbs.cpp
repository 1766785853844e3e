// The script verbs that advance time and give input: taps, drags, touches, keys, the screen size.
#include "frontend/ScriptVerbRuns.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "frontend/HeadlessBackend.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/WorldText.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Text.hpp"

namespace taman {

using namespace script;

bool ScriptVerbRuns::Wait(R& r, const C& c) {
  // Rounds up to whole frames: 0.51 s at 30 fps is 15.3 and runs 16. The 1e-6 comes off first so
  // that a product a hair above a whole number, through floating-point error, does not cost an
  // extra frame.
  const long frames = static_cast<long>(std::ceil(c.seconds * r.fps_ - 1e-6));
  // An app that quits ends the wait early, yet the verb still returns true; ScriptRunner::Run
  // looks at the quit after each command and decides whether it is a failure.
  for (long i = 0; i < frames && !r.world().quitRequested(); ++i) r.Frame();
  return true;
}

bool ScriptVerbRuns::Frames(R& r, const C& c) {
  for (long i = 0; i < c.count && !r.world().quitRequested(); ++i) r.Frame();
  return true;
}

// Press and release go into separate frames, so the app steps once with the pointer down before it
// sees it come up. A tap therefore takes two frames.
bool ScriptVerbRuns::TapAt(R& r, Vector2 a) {
  r.world().input().QueuePointerDown(a);
  r.Frame();
  r.world().input().QueuePointerUp();
  r.Frame();
  return true;
}

bool ScriptVerbRuns::Tap(R& r, const C& c) {
  Vector2 a;
  return r.Locate(c, std::string(c.object), a) && TapAt(r, a);
}

bool ScriptVerbRuns::TapText(R& r, const C& c) {
  // The first in drawing order: the scene tree depth first, as the renderer walks it.
  SceneObject* hidden = nullptr;
  // Once this is set, each visit still to come returns at its first test, which ends the walk
  // without unwinding it by hand.
  SceneObject* shown = nullptr;
  std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
    if (shown || !Live(o)) return;
    const Component* holder = nullptr;
    const std::string* text = nullptr;
    // An object with both components is judged by its Text alone; WorldText is looked at only when
    // there is no Text.
    if (auto* t = o.GetComponent<Text>()) {
      holder = t;
      text = &t->text;
    } else if (auto* wt = o.GetComponent<WorldText>()) {
      holder = wt;
      text = &wt->text;
    }
    // The whole string has to match, case included. A match that is hidden does not end the
    // search, since a shown object with the same text may come later.
    if (text && *text == c.text) {
      if (o.activeInHierarchy() && holder->isActiveAndEnabled()) {
        shown = &o;
        return;
      }
      // Kept only for the failure message, to tell "hidden" from "not there"; it is never tapped.
      if (!hidden) hidden = &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i));
  };
  for (const auto& root : r.world().roots()) visit(*root);
  if (!shown)
    return r.Fail(c, "a shown text " + Quote(c.text),
                  hidden ? "it is hidden (on " + PathOf(*hidden) + ")" : "no text that reads so");
  return TapAt(r, r.PositionOf(*shown));
}

// Where a press or a move goes: over the object the command names, or at its screen point.
bool ScriptVerbRuns::PointAt(R& r, const C& c, Vector2& at) {
  // The form in the verb table decides how the arguments are read, so the spelling "X Y" there and
  // here must stay the same.
  if (c.verb->form == "X Y") {
    at = {c.x, c.y};
    return true;
  }
  return r.Locate(c, std::string(c.object), at);
}

bool ScriptVerbRuns::Press(R& r, const C& c) {
  Vector2 a;
  if (!PointAt(r, c, a)) return false;
  // The pointer stays down after this command, until a later one queues the release.
  r.world().input().QueuePointerDown(a);
  r.Frame();
  return true;
}

bool ScriptVerbRuns::Move(R& r, const C& c) {
  Vector2 a;
  if (!PointAt(r, c, a)) return false;
  r.world().input().QueuePointerMove(a);
  r.Frame();
  return true;
}

bool ScriptVerbRuns::Release(R& r, const C&) {
  r.world().input().QueuePointerUp();
  r.Frame();
  return true;
}

bool ScriptVerbRuns::ClickAt(R& r, const C& c) {
  // Both events are queued before the one frame, unlike TapAt, so a single step is given the press
  // and the release together.
  r.world().input().QueuePointerDown({c.x, c.y});
  r.world().input().QueuePointerUp();
  r.Frame();
  return true;
}

bool ScriptVerbRuns::Drag(R& r, const C& c) {
  // Both ends are located before anything is queued, so a name that is not found leaves no pointer
  // held down.
  Vector2 a, b;
  if (!r.Locate(c, std::string(c.object), a) || !r.Locate(c, std::string(c.object2), b))
    return false;
  Input& input = r.world().input();
  input.QueuePointerDown(a);
  r.Frame();
  // At least one step, so that a drag of 0 seconds still moves to its end. 0.5 s at 60 fps gives
  // 30 moves, 32 frames with the press and the release.
  const long steps = std::max(1L, std::lround(c.seconds * r.fps_));
  for (long i = 1; i <= steps && !r.world().quitRequested(); ++i) {
    // Runs from 1/steps to exactly 1, so the last move lands on the target before the release.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    input.QueuePointerMove(a + (b - a) * t);
    r.Frame();
  }
  input.QueuePointerUp();
  r.Frame();
  return true;
}

// A finger, as the window's touch events give it: the primary pointer and the touch list.
bool ScriptVerbRuns::TouchAt(R& r, const C& c) {
  Input& input = r.world().input();
  const Vector2 p{c.x, c.y};
  // The first touch-at puts the finger down and each further one moves it, until touch-release
  // clears the flag.
  if (r.touching_) {
    input.QueuePointerMove(p);
    input.QueueTouches({{0, p, Touch::Phase::Moved}});
  } else {
    input.QueuePointerDown(p, 0);
    input.QueueTouches({{0, p, Touch::Phase::Began}});
  }
  r.touching_ = true;
  r.touchAt_ = p;
  r.Frame();
  // Queued after the frame has run, so that the following frame is given a resting finger instead
  // of the same Began or Moved again.
  input.QueueTouches({{0, p, Touch::Phase::Stationary}});
  return true;
}

bool ScriptVerbRuns::TouchRelease(R& r, const C& c) {
  if (!r.touching_) return r.Error(c, "no finger is down (touch-at first)");
  Input& input = r.world().input();
  input.QueuePointerUp();
  // The release command names no point, so the touch ends where the last touch-at left it.
  input.QueueTouches({{0, r.touchAt_, Touch::Phase::Ended}});
  r.touching_ = false;
  r.Frame();
  // The ended touch is listed for one frame only; the empty list takes it away for the next.
  input.QueueTouches({});
  return true;
}

bool ScriptVerbRuns::KeyBack(R& r, const C&) {
  r.world().input().QueueBackKey();
  r.Frame();
  return true;
}

bool ScriptVerbRuns::Size(R& r, const C& c) {
  Screen& s = r.world().screen();
  // An unchanged size skips SetResolution. No frame is stepped here, so changing the size advances
  // no script time; the backend, if there is one, just draws the world again.
  if (s.width() != c.width || s.height() != c.height)
    s.SetResolution(c.width, c.height, s.fullScreen());
  if (r.backend_) r.backend_->Present(r.world());
  return true;
}

bool ScriptVerbRuns::Mark(R& r, const C&) {
  // Both marks move to the end of the log, so lines written before this command also count as
  // already seen by `expect log`.
  r.markLine_ = r.logMark_ = r.world().log().lines().size();
  return true;
}

bool ScriptVerbRuns::Quit(R& r, const C&) {
  // Only raises a flag; Run returns Result::Quit as soon as this verb is back. The world itself is
  // not asked to quit.
  r.scriptQuit_ = true;
  return true;
}

}  // namespace taman
