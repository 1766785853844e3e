// CharacterAnimation: what the decorative characters share. Each fires named triggers on the
// Animator of its own object: one picked at random from animationName, or one given by name.
// The Animator is looked up when a trigger fires, so one added or removed later is followed; a
// character without one, or with no names to pick from, does nothing.
//
// The random picks come from a generator of the character's own, forked from the world's on the
// first pick without drawing from it: a character gesturing on a timer must not shift the draws
// of the game it decorates (a quiz's questions stay those its seed gives).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Random.hpp"

namespace taman {

class CharacterAnimation : public Component {
 public:
  std::vector<std::string> animationName;  // trigger names

  // Fires animationName[i] for i drawn uniformly from 0 to the count − 1, both ends included.
  void PlayRandomAnimationClip();

 protected:
  void Fire(const std::string& trigger);

 private:
  Random& Picks();

  std::optional<Random> picks_;
};

}  // namespace taman
