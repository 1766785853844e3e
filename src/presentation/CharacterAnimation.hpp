// CharacterAnimation: what the decorative characters share. Each fires named triggers on the
// Animator of its own object: one picked at random from animationName, or one given by name.
// The Animator is looked up when a trigger fires, so one added or removed later is followed; a
// character without one, or with no names to pick from, does nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.hpp"

namespace taman {

class CharacterAnimation : public Component {
 public:
  std::vector<std::string> animationName;  // trigger names

  // Fires animationName[i] for i drawn uniformly from 0 to the count − 1, both ends included.
  void PlayRandomAnimationClip();

 protected:
  void Fire(const std::string& trigger);
};

}  // namespace taman
