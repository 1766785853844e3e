/*
 * Turns scene time into values on a scene object. Begin, Pause, Resume and Rewind set the play
 * state and the start of the run on the time line, and Apply, called with the current time, does
 * the rest. Apply waits out the delay, has Settle fix the start, end and duration once per run,
 * finds the cycle and progress, and writes the eased value. ReadTweenValue and WriteTweenValue
 * choose the same property for the same settings, so a captured start can be written back
 * unchanged.
 */
#include "platform/tween/Tween.hpp"

#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/render/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

namespace {

// A tween ends on the first frame at which its time has passed, give or take a microsecond, as
// routine waits do: 60 frames of 1/60 s end a 1 s tween on the 60th.
constexpr double kTolerance = 1e-6;

bool IsPunch(TweenKind k) { return k == TweenKind::punchScale || k == TweenKind::punchPosition; }

// Depth first, an object's own components before its children; null when no live Graphic is found.
const Graphic* FirstGraphic(const SceneObject& o, bool children) {
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && c->life().Alive()) return g;
  if (children)
    for (std::size_t i = 0; i < o.childCount(); ++i)
      if (const Graphic* g = FirstGraphic(*o.child(i), true)) return g;
  return nullptr;
}

// Sets every live Graphic to the same alpha, while reading takes only the first, so differing
// alphas become one at the first write.
void SetAlpha(SceneObject& o, float alpha, bool children) {
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && c->life().Alive()) g->color.a = alpha;
  if (children)
    for (std::size_t i = 0; i < o.childCount(); ++i) SetAlpha(*o.child(i), alpha, true);
}

}  // namespace

Vector3 ReadTweenValue(const SceneObject& target, const TweenSettings& settings) {
  switch (settings.kind) {
    case TweenKind::scale:
    case TweenKind::punchScale:
      return target.localScale();
    case TweenKind::rotate:
      return settings.space == TweenSpace::world ? target.eulerAngles() : target.localEulerAngles();
    case TweenKind::fade: {
      const Graphic* g = FirstGraphic(target, settings.includeChildren);
      return {g ? g->color.a : 1.0f, 0, 0};
    }
    case TweenKind::move:
    case TweenKind::punchPosition:
      break;
  }
  if (settings.space == TweenSpace::world) return target.position();
  if (settings.space == TweenSpace::anchored)
    if (const auto* rect = target.GetComponent<RectTransform>()) {
      const Vector2 a = rect->anchoredPosition();
      // Anchored positions have no z, so the local one fills it; the write side drops it again.
      return {a.x, a.y, target.localPosition().z};
    }
  return target.localPosition();
}

void WriteTweenValue(SceneObject& target, const TweenSettings& settings, Vector3 value) {
  switch (settings.kind) {
    case TweenKind::scale:
    case TweenKind::punchScale:
      target.SetLocalScale(value);
      return;
    case TweenKind::rotate:
      if (settings.space == TweenSpace::world)
        target.SetEulerAngles(value);
      else
        target.SetLocalEulerAngles(value);
      return;
    case TweenKind::fade:
      SetAlpha(target, value.x, settings.includeChildren);
      return;
    case TweenKind::move:
    case TweenKind::punchPosition:
      break;
  }
  if (settings.space == TweenSpace::world) {
    target.SetPosition(value);
    return;
  }
  if (settings.space == TweenSpace::anchored)
    if (auto* rect = target.GetComponent<RectTransform>()) {
      // Against the anchors, so a panel slides the same on every screen shape.
      rect->SetAnchoredPosition(value.xy());
      return;
    }
  target.SetLocalPosition(value);
}

// On a first run from the current value nothing is written yet: Apply reads the start when the
// delay ends, so changes made to the object during the delay count.
void Tween::Begin(SceneObject& target, double now) {
  state_ = State::playing;
  runStart_ = now;
  pausedElapsed_ = 0;
  settled_ = false;
  if (!spec_.fromCurrent || captured_) {
    Settle(target);
    WriteTweenValue(target, spec_, start_);
  }
}

void Tween::Pause(double now) noexcept {
  if (state_ != State::playing) return;
  pausedElapsed_ = now - runStart_;
  state_ = State::paused;
}

void Tween::Resume(double now) noexcept {
  if (state_ != State::paused) return;
  // Moves the start so the pause takes no time: begun at 10, paused at 10.4 and resumed at 15, the
  // run now starts at 14.6. Delay already waited counts too.
  runStart_ = now - pausedElapsed_;
  state_ = State::playing;
}

void Tween::Rewind(SceneObject& target) {
  if (!spec_.fromCurrent || captured_) {
    // Forces a fresh Settle, so settings changed since the last run are used.
    settled_ = false;
    Settle(target);
    WriteTweenValue(target, spec_, start_);
  }
  state_ = State::idle;
}

// Once captured, the start is kept for later runs, so replaying a relative tween does not drift:
// from 3 with `to` 2 it ends at 5 each time.
void Tween::Settle(SceneObject& target) {
  if (settled_) return;
  if (!spec_.fromCurrent) {
    start_ = spec_.from;
  } else if (!captured_) {
    start_ = ReadTweenValue(target, spec_);
    captured_ = true;
  }
  end_ = spec_.relative ? start_ + spec_.to : spec_.to;
  if (IsPunch(spec_.kind)) end_ = start_;
  duration_ = spec_.duration;
  // Uses the settled ends: a distance of 10 at speed 4 takes 2.5 s.
  if (spec_.speed > 0) duration_ = Vector3::Distance(start_, end_) / spec_.speed;
  settled_ = true;
}

Vector3 Tween::ValueAt(float progress) const noexcept {
  const float e = Ease(spec_.easing, progress);
  // The sine is 0 at both ends and 1 at eased progress 0.5, where the whole kick is added.
  if (IsPunch(spec_.kind)) return start_ + spec_.to * std::sin(kPi * e);
  // Not clamped: back and elastic curves overshoot on purpose.
  return start_ + (end_ - start_) * e;
}

Vector3 Tween::FinalValue() const noexcept {
  // An even number of ping-pong cycles ends on a backward one, so the object rests at the start
  // value.
  if (spec_.loop == TweenLoop::pingPong && spec_.loops > 0 && spec_.loops % 2 == 0) return start_;
  return end_;
}

bool Tween::Apply(SceneObject& target, double now) {
  if (state_ != State::playing) return false;
  const double active = now - runStart_ - spec_.delay;
  if (active + kTolerance < 0) return false;  // still in its delay
  Settle(target);
  // -1 means endless; with a loop mode, 0 loops count as one.
  const long total = spec_.loop == TweenLoop::none ? 1
                     : spec_.loops < 0             ? -1
                                                   : std::max(1, spec_.loops);
  const double cycles = duration_ > 0 ? (active + kTolerance) / duration_ : 0;
  // A duration of 0 finishes at once, even when endless, which also keeps the divisions below from
  // dividing by zero.
  if (duration_ <= 0 || (total > 0 && cycles >= static_cast<double>(total))) {
    WriteTweenValue(target, spec_, FinalValue());
    state_ = State::finished;
    return true;
  }
  const double k = std::floor(cycles);
  // Time within the cycle: 2.3 cycles give k = 2 and progress 0.3. The tolerance can lift k to a
  // cycle that starts a hair later, making this slightly negative, hence the clamp.
  float progress = static_cast<float>(std::clamp((active - k * duration_) / duration_, 0.0, 1.0));
  // Odd cycles run backwards: 0.3 becomes 0.7 before easing, so the curve itself is retraced.
  if (spec_.loop == TweenLoop::pingPong && std::fmod(k, 2.0) == 1.0) progress = 1 - progress;
  WriteTweenValue(target, spec_, ValueAt(progress));
  return false;
}

}  // namespace taman
