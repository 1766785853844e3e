/*
 * Exposes both members under fixed names, so scene data can set them.
 */
#include "shell/AnimationAction.hpp"

namespace taman {

void AnimationAction::Describe(FieldBuilder<AnimationAction>& b) {
  b.Field("name", &AnimationAction::name);
  b.Field("actionEvent", &AnimationAction::actionEvent);
}

}  // namespace taman
