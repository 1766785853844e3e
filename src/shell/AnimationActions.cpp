#include "shell/AnimationActions.hpp"

namespace taman {

void AnimationActions::Describe(TypeBuilder<AnimationActions>& t) {
  t.Field("events", &AnimationActions::events);
  t.Operation("InvokeAnimationAction", &AnimationActions::InvokeAnimationAction);
}
TAMAN_REGISTER_COMPONENT(AnimationActions);

void AnimationActions::InvokeAnimationAction(std::string name) {
  // By index, so a bound operation that changes the list cannot invalidate the walk.
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].name == name) events[i].InvokeAnimationAction();
}

}  // namespace taman
