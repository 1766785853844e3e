/*
 * Steps the world's tweens through one running list, which holds scene tweens that belong to a
 * component and code tweens that belong to their list entry. Play, Restart and Start begin a tween
 * at the current scene time and list it; Advance applies those still playing and runs the
 * completion callback of one that finishes. Callbacks may call back into this class during that
 * pass, so entries are only marked as ended and are erased after the loop. The scheduled_ flag of
 * a tween says that it has an entry, which keeps it from being listed twice.
 */
#include "platform/tween/TweenSystem.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenAnimation.hpp"

namespace taman {

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

// The one clock for beginning, pausing, resuming and applying; Advance ignores its dt argument in
// favour of it, so no error builds up from adding frame times.
double TweenSystem::Now() const noexcept { return world_.time().time; }

void TweenSystem::Advance(float) {
  const double now = Now();
  // Over a snapshot: tweens started by callbacks run from the next frame.
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = running_[i];
    if (r.ended) continue;
    TweenAnimation* owner = r.owner.get();
    Tween* tween = r.code ? &r.code->tween : owner ? &owner->tween_ : nullptr;
    SceneObject* target = r.target.get();
    if (!tween || !target || target->destroyed() || !tween->playing()) {
      // Destroyed, paused or stopped: it leaves the list; Play puts a paused one back.
      if (tween) tween->scheduled_ = false;
      r.ended = true;
      continue;
    }
    // False means the tween has not finished, and its entry stays for the next frame.
    if (!tween->Apply(*target, now)) continue;
    // Cleared before the callback, so that a callback which plays or restarts this same tween gets
    // a new entry. Were it still set, Schedule would return early and the tween would drop out
    // with the old entry.
    tween->scheduled_ = false;
    r.ended = true;
    // `r` may move while the callback runs (it can start tweens), so nothing of it is used after.
    if (r.code) {
      // The callback is moved out and the code tween freed before the call, so inside it IsRunning
      // is already false for this handle and Kill finds nothing.
      std::function<void()> callback = std::move(r.code->onComplete);
      r.code.reset();
      if (!callback) continue;
      try {
        callback();
      } catch (const std::exception& e) {
        world_.log().Write(std::string("tween onComplete: ") + e.what());
      } catch (...) {
        world_.log().Write("tween onComplete: unknown exception");
      }
    } else if (!owner->onComplete.empty()) {
      world_.Guarded(*owner, "onComplete", [owner] {
        const EventList events = owner->onComplete;  // a call may change the component's list
        events.Invoke();
      });
    }
  }
  // Entries added by callbacks lie past `count` and are not marked as ended unless something
  // stopped them, so they survive this and get their first step in the next Advance.
  std::erase_if(running_, [](const Running& r) { return r.ended; });
}

// ---- scene tweens ------------------------------------------------------------------------

void TweenSystem::Register(TweenAnimation& tween) {
  // With 100 live tweens at the last pruning the next one comes at the 233rd entry (2 * 100 + 32 =
  // 232 is passed); before the first pruning the limit is 32.
  registered_.emplace_back(tween);
  // Clones come and go; drop the dead from time to time so the list stays the size of the scene.
  if (registered_.size() > 2 * registeredAtPrune_ + 32) PruneRegistered();
}

void TweenSystem::PruneRegistered() {
  std::erase_if(registered_, [](const Ref<TweenAnimation>& r) { return !r; });
  registeredAtPrune_ = registered_.size();
}

void TweenSystem::Schedule(TweenAnimation& tween) {
  // A tween paused and played again before the next Advance still has its entry; a second one
  // would apply it twice a frame and could run its callback twice.
  if (tween.tween_.scheduled_) return;
  tween.tween_.scheduled_ = true;
  running_.push_back({Ref<SceneObject>(tween.object()), Ref<TweenAnimation>(tween), nullptr});
}

void TweenSystem::Play(TweenAnimation& tween) {
  Tween& t = tween.tween_;
  switch (t.state()) {
    case Tween::State::playing:
      break;
    case Tween::State::paused:
      t.Resume(Now());
      break;
    case Tween::State::idle:
    case Tween::State::finished:
      // The component's settings are read afresh on a start from the beginning, but not on a
      // resume.
      t.SetSettings(tween.Settings());
      t.Begin(tween.object(), Now());
      break;
  }
  Schedule(tween);
}

// Begins again whatever the state. A tween that is already listed keeps its entry, as Schedule
// then does nothing.
void TweenSystem::Restart(TweenAnimation& tween) {
  tween.tween_.SetSettings(tween.Settings());
  tween.tween_.Begin(tween.object(), Now());
  Schedule(tween);
}

// Changes only the tween's state. The next Advance finds it not playing, clears scheduled_ and
// drops the entry.
void TweenSystem::Pause(TweenAnimation& tween) { tween.tween_.Pause(Now()); }

void TweenSystem::Rewind(TweenAnimation& tween) { tween.tween_.Rewind(tween.object()); }

namespace {
template <class F>
int ForEachWithId(const SceneObject& object, std::string_view id, F&& f) {
  int n = 0;
  for (TweenAnimation* t : object.GetComponents<TweenAnimation>())
    if (t->tweenId == id) {
      f(*t);
      ++n;
    }
  // Counts the matches, not the changes: Play on a tween that is already running still adds one.
  return n;
}
}  // namespace

int TweenSystem::Play(SceneObject& object, std::string_view id) {
  return ForEachWithId(object, id, [this](TweenAnimation& t) { Play(t); });
}

int TweenSystem::Restart(SceneObject& object, std::string_view id) {
  return ForEachWithId(object, id, [this](TweenAnimation& t) { Restart(t); });
}

int TweenSystem::Pause(SceneObject& object, std::string_view id) {
  return ForEachWithId(object, id, [this](TweenAnimation& t) { Pause(t); });
}

int TweenSystem::PlayAll(std::string_view id) {
  PruneRegistered();
  // By index and over a snapshot: playing may wake callbacks that register more tweens.
  int n = 0;
  for (std::size_t i = 0, count = registered_.size(); i < count; ++i) {
    TweenAnimation* t = registered_[i].get();
    if (!t || t->tweenId != id || t->object().destroyed()) continue;
    Play(*t);
    ++n;
  }
  return n;
}

// Code tweens are freed here but their entries stay, marked as ended, because a completion
// callback may call this while Advance is walking the list by index.
void TweenSystem::Pause(SceneObject& object) {
  for (TweenAnimation* t : object.GetComponents<TweenAnimation>()) Pause(*t);
  for (Running& r : running_)
    if (r.code && r.target == &object) {
      r.code.reset();
      r.ended = true;
    }
}

bool TweenSystem::IsPlaying(const SceneObject& object, std::string_view id) const {
  for (TweenAnimation* t : object.GetComponents<TweenAnimation>())
    if (t->tweenId == id && t->isPlaying()) return true;
  return false;
}

// ---- code tweens -------------------------------------------------------------------------

TweenHandle TweenSystem::Start(SceneObject& object, const TweenSettings& settings,
                               std::function<void()> onComplete) {
  auto code = std::make_unique<CodeTween>();
  code->tween.SetSettings(settings);
  code->onComplete = std::move(onComplete);
  // Ids count up from 1, which leaves 0 for the empty handle that Kill and IsRunning turn away.
  code->id = nextId_++;
  code->tween.Begin(object, Now());
  code->tween.scheduled_ = true;
  // Taken before `code` is moved into the list, after which the pointer is null.
  const TweenHandle handle{code->id};
  running_.push_back({Ref<SceneObject>(object), nullptr, std::move(code)});
  return handle;
}

TweenHandle TweenSystem::MoveTo(SceneObject& object, Vector3 worldPoint, float duration,
                                float delay, std::function<void()> onComplete) {
  return Start(object,
               {.kind = TweenKind::move,
                .to = worldPoint,
                .duration = duration,
                .delay = delay,
                .space = TweenSpace::world},
               std::move(onComplete));
}

// A speed of zero or less cannot arrive: the move ends at once where it is going.
TweenHandle TweenSystem::MoveToAtSpeed(SceneObject& object, Vector3 worldPoint, float speed,
                                       float delay, std::function<void()> onComplete) {
  return Start(object,
               {.kind = TweenKind::move,
                .to = worldPoint,
                .duration = 0,
                .speed = speed,
                .delay = delay,
                .space = TweenSpace::world},
               std::move(onComplete));
}

TweenHandle TweenSystem::MoveLocalTo(SceneObject& object, Vector3 localPoint, float duration,
                                     float delay, std::function<void()> onComplete) {
  return Start(object,
               {.kind = TweenKind::move, .to = localPoint, .duration = duration, .delay = delay},
               std::move(onComplete));
}

TweenHandle TweenSystem::ScaleTo(SceneObject& object, Vector3 scale, float duration, float delay,
                                 std::function<void()> onComplete) {
  return Start(object,
               {.kind = TweenKind::scale, .to = scale, .duration = duration, .delay = delay},
               std::move(onComplete));
}

TweenHandle TweenSystem::RotateTo(SceneObject& object, Vector3 localEuler, float duration,
                                  float delay, std::function<void()> onComplete) {
  return Start(object,
               {.kind = TweenKind::rotate, .to = localEuler, .duration = duration, .delay = delay},
               std::move(onComplete));
}

TweenHandle TweenSystem::FadeTo(SceneObject& object, float alpha, float duration, float delay,
                                std::function<void()> onComplete) {
  // The target alpha travels in the x of the settings' vector; y and z are filled with 0.
  return Start(object,
               {.kind = TweenKind::fade, .to = {alpha, 0, 0}, .duration = duration, .delay = delay},
               std::move(onComplete));
}

// Marks the entry without erasing it, so it can be called from a callback during Advance. A handle
// whose tween has already ended matches nothing and is ignored.
void TweenSystem::Kill(TweenHandle handle) noexcept {
  if (!handle) return;
  for (Running& r : running_)
    if (r.code && r.code->id == handle.value) {
      r.code.reset();
      r.ended = true;
      return;
    }
}

bool TweenSystem::IsRunning(TweenHandle handle) const noexcept {
  if (!handle) return false;
  // Ended code entries have lost their CodeTween and cannot match. The target is tested too, since
  // an entry outlives its object until the next Advance.
  for (const Running& r : running_)
    if (r.code && r.code->id == handle.value) return r.code->tween.playing() && r.target;
  return false;
}

}  // namespace taman
