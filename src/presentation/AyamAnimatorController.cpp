#include "presentation/AyamAnimatorController.hpp"

namespace taman {

void AyamAnimatorController::Describe(TypeBuilder<AyamAnimatorController>& t) {
  t.Field("animationName", static_cast<std::vector<std::string> AyamAnimatorController::*>(
                               &CharacterAnimation::animationName));
  t.Operation("PlayRandomAnimationClip", static_cast<void (AyamAnimatorController::*)()>(
                                             &CharacterAnimation::PlayRandomAnimationClip));
  t.Operation("PlayHappyAnimationClip", &AyamAnimatorController::PlayHappyAnimationClip);
}
TAMAN_REGISTER_COMPONENT(AyamAnimatorController);

void AyamAnimatorController::Start() {
  InvokeRepeating("PlayHappyAnimationClip", kFirstHappy, kHappyEvery);
}

void AyamAnimatorController::PlayHappyAnimationClip() { Fire("happy"); }

}  // namespace taman
