/*
 * Spawns a burst through ParticleBurst and then plays the clip at the same index. The clip is
 * optional: a missing clip or a missing PlayAudio still leaves the burst in place and returned.
 */
#include "flashcards/PlayParticleEffect.hpp"

#include "audio/PlayAudio.hpp"
#include "flashcards/ParticleBurst.hpp"
#include "platform/World.hpp"

namespace taman {

void PlayParticleEffect::Describe(TypeBuilder<PlayParticleEffect>& t) {
  t.Field("ParticleEffectPrefabs", &PlayParticleEffect::ParticleEffectPrefabs);
  t.Field("ParticleEffectLifetimes", &PlayParticleEffect::ParticleEffectLifetimes);
  t.Field("ParticleEffectClip", &PlayParticleEffect::ParticleEffectClip);
  t.Field("spawnPosition", &PlayParticleEffect::spawnPosition);
  t.Operation("SpawnParticleEffect", &PlayParticleEffect::SpawnParticleEffect);
}
TAMAN_REGISTER_COMPONENT(PlayParticleEffect);

// The component that woke last replaces any earlier one as Instance().
void PlayParticleEffect::Awake() { instance = Ref<PlayParticleEffect>(this); }

// Drops the returned object to give the registered operation a void form; code that needs the
// burst calls Spawn.
void PlayParticleEffect::SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex) {
  Spawn(positionInWorldToSpawn, particleIndex);
}

SceneObject* PlayParticleEffect::Spawn(Vector3 positionInWorldToSpawn, int particleIndex) {
  SceneObject* burst = ParticleBurst::Spawn(*this, {ParticleEffectPrefabs, ParticleEffectLifetimes},
                                            spawnPosition, positionInWorldToSpawn, particleIndex);
  if (!burst) return nullptr;
  // A burst came back, so CheckIndex has already ruled out a negative index and the cast keeps its
  // value.
  const auto i = static_cast<std::size_t>(particleIndex);
  // A shorter clip list than template list means silent bursts for the rest.
  if (i >= ParticleEffectClip.size() || !ParticleEffectClip[i]) return burst;
  if (Ref<PlayAudio> audio = PlayAudio::Instance())
    audio->PlayAudioClip(ParticleEffectClip[i]);
  else
    world().log().Write("PlayParticleEffect: no PlayAudio to play the clip of burst " +
                        std::to_string(particleIndex));
  return burst;
}

}  // namespace taman
