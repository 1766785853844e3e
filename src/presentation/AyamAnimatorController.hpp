// HappyCharacter: a decorative character that plays its "happy" animation by itself one second
// after it starts and then every five seconds; the scene may also ask for a random one or a happy
// one. The chicken (ayam) and the cat (Pelka) are this one class under the names the scenes use;
// each name is an empty subclass, since the registry tells components apart by their C++ type.
#pragma once

#include <string>
#include <vector>

#include "platform/TypeRegistry.hpp"
#include "presentation/CharacterAnimation.hpp"

namespace taman {

class HappyCharacter : public CharacterAnimation {
 public:
  static constexpr double kFirstHappy = 1;  // seconds after the first frame
  static constexpr double kHappyEvery = 5;  // seconds

  // Describes any of the names the class is registered under.
  template <class Named>
  static void Describe(TypeBuilder<Named>& t) {
    t.Field("animationName",
            static_cast<std::vector<std::string> Named::*>(&CharacterAnimation::animationName));
    t.Operation("PlayRandomAnimationClip",
                static_cast<void (Named::*)()>(&CharacterAnimation::PlayRandomAnimationClip));
    t.Operation("PlayHappyAnimationClip",
                static_cast<void (Named::*)()>(&HappyCharacter::PlayHappyAnimationClip));
  }

  void Start() override;
  void PlayHappyAnimationClip();
};

class AyamAnimatorController final : public HappyCharacter {};

}  // namespace taman
