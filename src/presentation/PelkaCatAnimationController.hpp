// PelkaCatAnimationController: the cat Pelka, a decorative character that plays its
// "happy" animation by itself one second after it starts and then every five seconds; the
// scene may also ask for a random one or a happy one.
#pragma once

#include "platform/TypeRegistry.hpp"
#include "presentation/CharacterAnimation.hpp"

namespace taman {

class PelkaCatAnimationController : public CharacterAnimation {
 public:
  static constexpr double kFirstHappy = 1;  // seconds after the first frame
  static constexpr double kHappyEvery = 5;  // seconds

  static void Describe(TypeBuilder<PelkaCatAnimationController>& t);
  void Start() override;

  void PlayHappyAnimationClip();
};

}  // namespace taman
