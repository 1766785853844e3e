#include "presentation/PelkaCatAnimationController.hpp"

namespace taman {

void PelkaCatAnimationController::Describe(TypeBuilder<PelkaCatAnimationController>& t) {
  t.Field("animationName", static_cast<std::vector<std::string> PelkaCatAnimationController::*>(
                               &CharacterAnimation::animationName));
  t.Operation("PlayRandomAnimationClip", static_cast<void (PelkaCatAnimationController::*)()>(
                                             &CharacterAnimation::PlayRandomAnimationClip));
  t.Operation("PlayHappyAnimationClip", &PelkaCatAnimationController::PlayHappyAnimationClip);
}
TAMAN_REGISTER_COMPONENT(PelkaCatAnimationController);

void PelkaCatAnimationController::Start() {
  InvokeRepeating("PlayHappyAnimationClip", kFirstHappy, kHappyEvery);
}

void PelkaCatAnimationController::PlayHappyAnimationClip() { Fire("happy"); }

}  // namespace taman
