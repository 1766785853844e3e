/*
 * Turns the deck's mode into a delay and runs the burst as a routine on the deck itself. Both
 * burst paths draw on the deck's templates and spawn position, and only the delayed one adds
 * sound.
 */
#include "flashcards/CardCelebration.hpp"

#include "audio/PlayAudio.hpp"
#include "flashcards/GameManager.hpp"
#include "flashcards/ParticleBurst.hpp"
#include "platform/World.hpp"

namespace taman {

void CardCelebration::Burst(Vector3 at, int particleIndex) {
  ParticleBurst::Spawn(deck_, {deck_.ParticleEffectPrefabs, deck_.ParticleEffectLifetimes},
                       deck_.spawnPosition, at, particleIndex);
}

TimedRoutine CardCelebration::DelayedBurst(Vector3 at, float delay, int particleIndex) {
  co_await Wait(delay);
  // A burst that could not be spawned ends the routine, so the clip is not heard without it.
  if (!ParticleBurst::Spawn(deck_, {deck_.ParticleEffectPrefabs, deck_.ParticleEffectLifetimes},
                            deck_.spawnPosition, at, particleIndex))
    co_return;
  if (Ref<PlayAudio> player = PlayAudio::Instance())
    player->PlayAudioClip(deck_.clipConfettiBlast);
  else
    deck_.records().Fault("no PlayAudio for the confetti clip");
}

// Each call starts its own routine: a number card builds its word picture and then its word text,
// and so gets two bursts.
void CardCelebration::AfterBuild() {
  double delay = 0;
  switch (deck_.learnType) {
    case GameManager::LearnType::aplhabets:
      delay = kLetterBurstDelay;
      break;
    case GameManager::LearnType::numbers:
    case GameManager::LearnType::words:
      delay = kNumberWordBurstDelay;
      break;
    default:
      return;  // colour cards, and unknown modes, are not celebrated
  }
  deck_.StartRoutine(DelayedBurst({0, 4, 0}, static_cast<float>(delay), 0));
}

}  // namespace taman
