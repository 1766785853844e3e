/*
 * Gives scene events operations that end in SceneObject::SetActive, reached directly, through a
 * parent or after a timed wait. The transition operations work through a named tween restarted on
 * the object, and only the entrance also changes the active state. An empty reference makes an
 * operation do nothing, and a tween that is not found is only logged.
 */
#include "shell/SetActive.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/tween/TweenSystem.hpp"

namespace taman {

void SetActive::Describe(TypeBuilder<SetActive>& t) {
  t.Field("delay", &SetActive::delay);
  t.Operation("SetActiveTrue", &SetActive::SetActiveTrue);
  t.Operation("SetActiveFalse", &SetActive::SetActiveFalse);
  t.Operation("SetActiveTrueWithDelay", &SetActive::SetActiveTrueWithDelay);
  t.Operation("SetActiveFalseWithDelay", &SetActive::SetActiveFalseWithDelay);
  t.Operation("SetParentActiveTrue", &SetActive::SetParentActiveTrue);
  t.Operation("SetParentActiveFalse", &SetActive::SetParentActiveFalse);
  t.Operation("SetThisActiveTrue", &SetActive::SetThisActiveTrue);
  t.Operation("SetThisActiveFalse", &SetActive::SetThisActiveFalse);
  t.Operation("SetThisParentActiveTrue", &SetActive::SetThisParentActiveTrue);
  t.Operation("SetThisParentActiveFalse", &SetActive::SetThisParentActiveFalse);
  t.Operation("SetActiveTrueWithTransition", &SetActive::SetActiveTrueWithTransition);
  t.Operation("SetActiveFalseWithTransition", &SetActive::SetActiveFalseWithTransition);
}
TAMAN_REGISTER_COMPONENT(SetActive);

namespace {
// A root object has no parent, so the call does nothing for it.
void SetParentOf(SceneObject* o, bool active) {
  if (o && o->parent()) o->parent()->SetActive(active);
}
}  // namespace

void SetActive::SetActiveTrue(Ref<SceneObject> go) {
  if (go) go->SetActive(true);
}

void SetActive::SetActiveFalse(Ref<SceneObject> go) {
  if (go) go->SetActive(false);
}

void SetActive::SetActiveTrueWithDelay(Ref<SceneObject> go) {
  StartRoutine(IESetActiveAfter(std::move(go), true, delay));
}

void SetActive::SetActiveFalseWithDelay(Ref<SceneObject> go) {
  StartRoutine(IESetActiveAfter(std::move(go), false, delay));
}

// Nothing here cancels an earlier call: with a delay of 1, a show asked for at 0 s and a hide at
// 0.5 s take effect at about 1 s and 1.5 s.
TimedRoutine SetActive::IESetActiveAfter(Ref<SceneObject> go, bool active, double seconds) {
  co_await Wait(seconds);
  // The object may have been destroyed during the wait, so the reference is tested now and not
  // when the routine starts.
  if (go) go->SetActive(active);
}

void SetActive::SetParentActiveTrue(Ref<SceneObject> go) { SetParentOf(go.get(), true); }
void SetActive::SetParentActiveFalse(Ref<SceneObject> go) { SetParentOf(go.get(), false); }
void SetActive::SetThisActiveTrue() { object().SetActive(true); }
void SetActive::SetThisActiveFalse() { object().SetActive(false); }
void SetActive::SetThisParentActiveTrue() { SetParentOf(&object(), true); }
void SetActive::SetThisParentActiveFalse() { SetParentOf(&object(), false); }

void SetActive::SetActiveTrueWithTransition(Ref<SceneObject> go) {
  if (!go) return;
  // Made active before the tween restarts, so the entrance plays on a shown object; if the tween
  // is missing, the object still shows.
  go->SetActive(true);
  RestartTransition(*go, "move in");
}

void SetActive::SetActiveFalseWithTransition(Ref<SceneObject> go) {
  if (!go) return;
  RestartTransition(*go, "move out");
}

void SetActive::RestartTransition(SceneObject& go, const char* tweenId) {
  // Without its tween an exit would leave the object on show: say so to whoever wrote the scene.
  if (world().tweens().Restart(go, tweenId) == 0)
    world().log().Write("SetActive: '" + go.name() + "' has no tween \"" + tweenId + "\"");
}

}  // namespace taman
