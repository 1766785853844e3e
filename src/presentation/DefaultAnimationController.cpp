/*
 * Start sets a timer for the random pick inherited from CharacterAnimation, repeating or single.
 */
#include "presentation/DefaultAnimationController.hpp"

namespace taman {

void DefaultAnimationController::Describe(TypeBuilder<DefaultAnimationController>& t) {
  t.Field("delay", &DefaultAnimationController::delay);
  t.Field("repeat", &DefaultAnimationController::repeat);
  // A pointer to an inherited member has the base class's type, so it is cast to this class's.
  t.Field("animationName", static_cast<std::vector<std::string> DefaultAnimationController::*>(
                               &CharacterAnimation::animationName));
  t.Operation("PlayRandomAnimationClip", static_cast<void (DefaultAnimationController::*)()>(
                                             &CharacterAnimation::PlayRandomAnimationClip));
  t.Operation("PlayAnimationClip", &DefaultAnimationController::PlayAnimationClip);
}
TAMAN_REGISTER_COMPONENT(DefaultAnimationController);

// With delay 2, a repeat of 3 plays at 2, 5 and 8 seconds; a repeat of 0 or less plays once, at 2.
void DefaultAnimationController::Start() {
  // Without a positive interval the animation plays once; a wait of 0 would fire it every frame.
  if (repeat > 0)
    InvokeRepeating("PlayRandomAnimationClip", delay, repeat);
  else
    Invoke("PlayRandomAnimationClip", delay);
}

// The name goes straight to Fire, so it need not be in animationName.
void DefaultAnimationController::PlayAnimationClip(std::string clipName) { Fire(clipName); }

}  // namespace taman
