// CardCelebration: the particle burst that celebrates a built flash card (two seconds after a
// letter card, five after a number or word card; colour cards are not celebrated), with the
// confetti clip, from the deck controller's own particle templates.
#pragma once

#include "platform/Math.hpp"
#include "platform/TimedRoutine.hpp"

namespace taman {

class GameManager;

class CardCelebration {
 public:
  static constexpr double kLetterBurstDelay = 2.0;
  static constexpr double kNumberWordBurstDelay = 5.0;

  explicit CardCelebration(GameManager& deck) : deck_(deck) {}
  CardCelebration(const CardCelebration&) = delete;
  CardCelebration& operator=(const CardCelebration&) = delete;

  // A silent burst of template `particleIndex` at a world point.
  void Burst(Vector3 at, int particleIndex);
  // The same after `delay` seconds, followed by the confetti clip.
  TimedRoutine DelayedBurst(Vector3 at, float delay, int particleIndex);
  // Starts the burst the scene's mode calls for after a part of the card was built.
  void AfterBuild();

 private:
  GameManager& deck_;
};

}  // namespace taman
