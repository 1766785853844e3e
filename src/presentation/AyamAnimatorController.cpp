/*
 * Starts a repeating timer that fires the "happy" trigger at 1, 6, 11 seconds and so on.
 */
#include "presentation/AyamAnimatorController.hpp"

namespace taman {

TAMAN_REGISTER_COMPONENT(AyamAnimatorController);

void HappyCharacter::Start() {
  InvokeRepeating("PlayHappyAnimationClip", kFirstHappy, kHappyEvery);
}

void HappyCharacter::PlayHappyAnimationClip() { Fire("happy"); }

}  // namespace taman
