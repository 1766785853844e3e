// SetActive: shows and hides objects for scenes without code of their own — a given object, its
// parent or this component's own object; at once, after `delay`, or with an entrance or exit
// tween. Delayed changes are routines of this component, so destroying it cancels them.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class SetActive : public Component {
 public:
  static void Describe(TypeBuilder<SetActive>& t);

  float delay = 1.0f;  // seconds, read when a delayed operation is called

  void SetActiveTrue(Ref<SceneObject> go);
  void SetActiveFalse(Ref<SceneObject> go);
  void SetActiveTrueWithDelay(Ref<SceneObject> go);
  void SetActiveFalseWithDelay(Ref<SceneObject> go);
  void SetParentActiveTrue(Ref<SceneObject> go);
  void SetParentActiveFalse(Ref<SceneObject> go);
  void SetThisActiveTrue();
  void SetThisActiveFalse();
  void SetThisParentActiveTrue();
  void SetThisParentActiveFalse();
  // Shows `go` and replays its "move in" tween from the start.
  void SetActiveTrueWithTransition(Ref<SceneObject> go);
  // Replays the "move out" tween of `go`; hiding it is left to the tween or another binding.
  void SetActiveFalseWithTransition(Ref<SceneObject> go);

 private:
  void RestartTransition(SceneObject& go, const char* tweenId);
  TimedRoutine IESetActiveAfter(Ref<SceneObject> go, bool active, double seconds);
};

}  // namespace taman
