#include "presentation/CharacterAnimation.hpp"

#include <cstdint>
#include <functional>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/Animator.hpp"

namespace taman {

void CharacterAnimation::PlayRandomAnimationClip() {
  if (animationName.empty()) return;
  const int i = Picks().Range(0, static_cast<int>(animationName.size()));
  Fire(animationName[static_cast<std::size_t>(i)]);
}

Random& CharacterAnimation::Picks() {
  if (!picks_) {
    // A copy of the world's generator gives a seed that follows --seed; the world's own state is
    // left as it was. The object's name keeps two characters of one scene apart.
    Random fork = world().random();
    const auto high =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(fork.Range(0, 1 << 30)));
    const auto low = static_cast<std::uint64_t>(static_cast<std::uint32_t>(fork.Range(0, 1 << 30)));
    std::uint64_t seed = ((high << 32) | low) ^ std::hash<std::string>{}(object().name());
    picks_.emplace(seed == 0 ? 1 : seed);
  }
  return *picks_;
}

void CharacterAnimation::Fire(const std::string& trigger) {
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(trigger);
}

}  // namespace taman
