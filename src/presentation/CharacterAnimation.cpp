#include "presentation/CharacterAnimation.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/Animator.hpp"

namespace taman {

void CharacterAnimation::PlayRandomAnimationClip() {
  if (animationName.empty()) return;
  const int i = world().random().Range(0, static_cast<int>(animationName.size()));
  Fire(animationName[static_cast<std::size_t>(i)]);
}

void CharacterAnimation::Fire(const std::string& trigger) {
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace taman
