/*
 * Makes a tween usable from scene data: it registers the names for the enum values, describes the
 * component's fields and bindable operations, and passes play calls on to the world's TweenSystem.
 * The component does no timing itself. Awake registers it with that system, and Start plays it
 * when asked to.
 */
#include "platform/tween/TweenAnimation.hpp"

#include "platform/FieldCodecs.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman {

// The numbers must match the order of the enumerators in TweenSettings.hpp. "punch" is a second
// name for punchScale, both 4.
TAMAN_REGISTER_ENUM(TweenKind, {{"move", 0},
                                {"scale", 1},
                                {"rotate", 2},
                                {"fade", 3},
                                {"punchScale", 4},
                                {"punch", 4},
                                {"punchPosition", 5}});
// Also tied to the enum's order: a curve inserted in the middle there shifts every number after it
// here.
TAMAN_REGISTER_ENUM(TweenEase, {{"linear", 0},
                                {"inQuad", 1},
                                {"outQuad", 2},
                                {"inOutQuad", 3},
                                {"inCubic", 4},
                                {"outCubic", 5},
                                {"inOutCubic", 6},
                                {"inSine", 7},
                                {"outSine", 8},
                                {"inOutSine", 9},
                                {"inBack", 10},
                                {"outBack", 11},
                                {"inOutBack", 12},
                                {"inElastic", 13},
                                {"outElastic", 14},
                                {"inOutElastic", 15},
                                {"inBounce", 16},
                                {"outBounce", 17},
                                {"inOutBounce", 18}});
// "loop" and "restart" both give 1, TweenLoop::restart.
TAMAN_REGISTER_ENUM(TweenLoop, {{"none", 0}, {"loop", 1}, {"restart", 1}, {"pingPong", 2}});
TAMAN_REGISTER_ENUM(TweenSpace, {{"local", 0}, {"world", 1}, {"anchored", 2}});

// The strings are the names scene data uses, so renaming one affects existing scenes even if the
// C++ member keeps its name. `speed` has no entry, so it keeps its default of 0 unless code sets
// it, and `duration` decides the length.
void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
  t.Field("tweenId", &TweenAnimation::tweenId);
  // The settings' fields are the base's members: their type is named so they convert.
  t.Field<TweenKind>("kind", &TweenAnimation::kind);
  t.Field<Vector3>("from", &TweenAnimation::from);
  t.Field<Vector3>("to", &TweenAnimation::to);
  t.Field<bool>("fromCurrent", &TweenAnimation::fromCurrent);
  t.Field<bool>("relative", &TweenAnimation::relative);
  t.Field<float>("duration", &TweenAnimation::duration);
  t.Field<float>("delay", &TweenAnimation::delay);
  t.Field<TweenEase>("easing", &TweenAnimation::easing);
  t.Field<TweenLoop>("loop", &TweenAnimation::loop);
  t.Field<int>("loops", &TweenAnimation::loops);
  t.Field<TweenSpace>("space", &TweenAnimation::space);
  t.Field<bool>("includeChildren", &TweenAnimation::includeChildren);
  t.Field("playOnStart", &TweenAnimation::playOnStart);
  t.Field("onComplete", &TweenAnimation::onComplete);
  // Operations take no arguments and act on this one tween.
  t.Operation("Play", &TweenAnimation::Play);
  t.Operation("Restart", &TweenAnimation::Restart);
  t.Operation("Pause", &TweenAnimation::Pause);
  t.Operation("Rewind", &TweenAnimation::Rewind);
}
TAMAN_REGISTER_COMPONENT(TweenAnimation);

// Done here rather than in Start, because Start may already call Play on the same system.
void TweenAnimation::Awake() { world().tweens().Register(*this); }

void TweenAnimation::Start() {
  if (playOnStart) Play();
}

// Returns the first problem found, or an empty string when there is none. Zero passes for both: a
// tween of no duration goes to its final value as soon as its delay is over.
std::string TweenAnimation::CheckConfiguration() const {
  if (duration < 0) return "duration must not be negative";
  if (delay < 0) return "delay must not be negative";
  return {};
}

// The whole component is handed over; TweenSystem is a friend and can reach its private tween_.
void TweenAnimation::Play() { world().tweens().Play(*this); }
void TweenAnimation::Restart() { world().tweens().Restart(*this); }
void TweenAnimation::Pause() { world().tweens().Pause(*this); }
void TweenAnimation::Rewind() { world().tweens().Rewind(*this); }

}  // namespace taman
