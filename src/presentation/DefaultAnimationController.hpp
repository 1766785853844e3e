// DefaultAnimationController: a generic decorative character that plays one of its animations at
// random, first after `delay` seconds and then every `repeat` seconds, and plays a named one when
// the scene asks.
#pragma once

#include <string>

#include "platform/TypeRegistry.hpp"
#include "presentation/CharacterAnimation.hpp"

namespace taman {

class DefaultAnimationController : public CharacterAnimation {
 public:
  float delay = 0;
  float repeat = 0;

  static void Describe(TypeBuilder<DefaultAnimationController>& t);
  void Start() override;

  void PlayAnimationClip(std::string clipName);
};

}  // namespace taman
