/*
 * Drives a state machine whose current state is kept as a name and looked up again on each use, so
 * editing the list of states leaves no stale pointer behind. Enter makes every change of state: it
 * pauses the old tweens, notes the world time, restarts the new tweens and shows the first
 * picture. Update then either moves on from an ended state or keeps the current one going.
 * Pictures are worked out from the time since entry, not counted per update, so a slow frame does
 * not delay the sequence.
 */
#include "platform/render/Animator.hpp"

#include <cmath>
#include <set>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/VectorRenderer.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman {

void AnimatorState::Describe(FieldBuilder<AnimatorState>& b) {
  b.Field("name", &AnimatorState::name);
  b.Field("tweens", &AnimatorState::tweens);
  b.Field("frames", &AnimatorState::frames);
  b.Field("frameRate", &AnimatorState::frameRate);
  b.Field("loop", &AnimatorState::loop);
  b.Field("next", &AnimatorState::next);
  b.Field("onEnd", &AnimatorState::onEnd);
}

void AnimatorTransition::Describe(FieldBuilder<AnimatorTransition>& b) {
  b.Field("trigger", &AnimatorTransition::trigger);
  b.Field("from", &AnimatorTransition::from);
  b.Field("to", &AnimatorTransition::to);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("defaultState", &Animator::defaultState);
  t.Field("states", &Animator::states);
  t.Field("transitions", &Animator::transitions);
  t.Operation("SetTrigger", &Animator::SetTrigger);
  t.Operation("Play", &Animator::Play);
}
TAMAN_REGISTER_COMPONENT(Animator);

std::string Animator::CheckConfiguration() const {
  // Views into the states' own strings, valid because nothing changes the states during the check.
  // All names are gathered before any reference is tested, so a state may name a later one as its
  // `next`.
  std::set<std::string_view> names;
  for (const AnimatorState& s : states) {
    if (s.name.empty()) return "every state needs a name";
    if (!names.insert(s.name).second) return "two states are named '" + s.name + "'";
    if (!s.frames.empty() && s.frameRate <= 0)
      return "state '" + s.name + "' has frames but no frameRate above 0";
  }
  auto known = [&](const std::string& n) { return names.count(n) > 0; };
  if (!defaultState.empty() && !known(defaultState))
    return "defaultState '" + defaultState + "' is not one of the states";
  for (const AnimatorState& s : states)
    if (!s.next.empty() && !known(s.next))
      return "state '" + s.name + "' goes on to '" + s.next + "', which is not a state";
  for (const AnimatorTransition& tr : transitions) {
    if (tr.trigger.empty()) return "every transition needs a trigger";
    if (!known(tr.to))
      return "trigger '" + tr.trigger + "' leads to '" + tr.to + "', which is not a state";
    if (!tr.from.empty() && !known(tr.from))
      return "trigger '" + tr.trigger + "' starts from '" + tr.from + "', which is not a state";
  }
  return {};
}

const AnimatorState* Animator::Find(std::string_view name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Returns a reference, so the case without states needs a string that outlives the call.
const std::string& Animator::DefaultName() const {
  static const std::string none;
  if (!defaultState.empty()) return defaultState;
  return states.empty() ? none : states.front().name;
}

// An empty current_ means that no state has been entered yet. SetTrigger calls this as well, so a
// trigger fired before Start is judged from the default state.
void Animator::EnsureEntered() {
  if (!current_.empty()) return;
  if (const AnimatorState* s = Find(DefaultName())) Enter(*s);
}

void Animator::Start() { EnsureEntered(); }

void Animator::SetTrigger(const std::string& trigger) {
  EnsureEntered();
  bool mentioned = false;
  for (const AnimatorTransition& tr : transitions) {
    if (tr.trigger != trigger) continue;
    mentioned = true;
    // The first fitting transition in list order wins. With "tap" from idle to jump listed before
    // "tap" from any state to happy, idle goes to jump and the others to happy; listed the other
    // way round, the first would never be reached.
    if (!tr.from.empty() && tr.from != current_) continue;
    if (const AnimatorState* s = Find(tr.to)) Enter(*s);
    return;
  }
  if (mentioned) return;  // a trigger with transitions, none from here
  if (const AnimatorState* s = Find(trigger)) Enter(*s);
}

void Animator::Play(const std::string& state) {
  if (const AnimatorState* s = Find(state)) Enter(*s);
}

void Animator::SetStateTweens(const AnimatorState& state, bool play) {
  if (state.tweens.empty()) return;
  TweenSystem& tweens = world().tweens();
  // The character and its parts: a tween on an arm belongs to the state as well.
  auto visit = [&](auto& self, SceneObject& o) -> void {
    for (TweenAnimation* t : o.GetComponents<TweenAnimation>())
      for (const std::string& id : state.tweens)
        if (t->tweenId == id) play ? tweens.Restart(*t) : tweens.Pause(*t);
    for (std::size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  visit(visit, object());
}

void Animator::Enter(const AnimatorState& state) {
  // Pausing comes before restarting, so a tween listed by both states ends up running; the other
  // order would leave it paused. On the first entry current_ is empty and there is nothing to
  // pause.
  if (const AnimatorState* old = Find(current_)) SetStateTweens(*old, false);
  current_ = state.name;
  enteredAt_ = world().time().time;
  shownFrame_ = static_cast<std::size_t>(-1);
  SetStateTweens(state, true);
  ShowFrame();
}

double Animator::stateTime() const { return world().time().time - enteredAt_; }

VectorPictureRef Animator::currentFrame() const {
  const AnimatorState* s = Find(current_);
  if (!s || s->frames.empty()) return nullptr;
  const auto n = s->frames.size();
  // A microsecond of slack, as everywhere in scene time: frame k shows from k / rate on.
  auto k = static_cast<std::size_t>(std::floor((stateTime() + 1e-6) * s->frameRate));
  return s->frames[s->loop ? k % n : std::min(k, n - 1)];
}

bool Animator::animating() const {
  const AnimatorState* s = Find(current_);
  if (!s || s->frames.size() < 2 || !(s->frameRate > 0)) return false;
  // Without looping, 3 frames at 12 per second count as animating until 0.25 s, when the last one
  // has had its full time.
  return s->loop || stateTime() + 1e-6 < static_cast<double>(s->frames.size()) / s->frameRate;
}

void Animator::ShowFrame() {
  const AnimatorState* s = Find(current_);
  // A state without frames leaves the renderer's picture as the previous state set it.
  if (!s || s->frames.empty()) return;
  VectorPictureRef frame = currentFrame();
  if (auto* r = GetComponent<VectorRenderer>(); r && r->picture != frame) r->picture = frame;
}

// An id that is playing on neither the object nor its descendants counts as done, so a state
// without tweens is done at once.
bool Animator::TweensDone(const AnimatorState& state) const {
  for (const std::string& id : state.tweens) {
    bool running = false;
    auto visit = [&](auto& self, const SceneObject& o) -> void {
      if (world().tweens().IsPlaying(o, id)) running = true;
      for (std::size_t i = 0; i < o.childCount() && !running; ++i) self(self, *o.child(i));
    };
    visit(visit, object());
    if (running) return false;
  }
  return true;
}

// Frames and tweens must both have finished, so the longer of the two decides. A state that has
// neither and does not loop ends at the next Update.
bool Animator::Ended(const AnimatorState& state) const {
  if (state.loop) return false;
  if (!state.frames.empty() &&
      stateTime() + 1e-6 < static_cast<double>(state.frames.size()) / state.frameRate)
    return false;
  return TweensDone(state);
}

void Animator::Update() {
  EnsureEntered();
  const AnimatorState* s = Find(current_);
  if (!s) return;
  if (Ended(*s)) {
    // Copied before the call for the same reason as onEnd: `s` may dangle afterwards, so the
    // target is looked up afresh by name. A default state that does not loop and has no `next`
    // starts over here.
    const std::string next = s->next.empty() ? DefaultName() : s->next;
    const EventList onEnd = s->onEnd;  // a call may edit the states
    onEnd.Invoke();
    if (const AnimatorState* n = Find(next)) Enter(*n);
    return;
  }
  // A looping state starts its tweens over once they have all run out.
  if (s->loop && !s->tweens.empty() && TweensDone(*s)) SetStateTweens(*s, true);
  ShowFrame();
}

}  // namespace taman
