// PlayParticleEffect: the scene-wide celebration bursts used by the matching games, the
// letter-collection game and the star awards. Each burst may come with its own clip, played
// through PlayAudio. The most recently created one is Instance().
#pragma once

#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/audio/AudioClip.hpp"

namespace taman {

class SceneObject;

class PlayParticleEffect : public Component {
 public:
  static void Describe(TypeBuilder<PlayParticleEffect>& t);

  std::vector<ObjectTemplate> ParticleEffectPrefabs;
  std::vector<float> ParticleEffectLifetimes;    // seconds; 0 keeps the burst
  std::vector<AudioClipRef> ParticleEffectClip;  // an empty entry makes a silent burst
  Vector3 spawnPosition;                         // where the latest burst went

  [[nodiscard]] static Ref<PlayParticleEffect> Instance() { return instance; }

  void Awake() override;

  // A burst of template `particleIndex` at a world point, with the entry's clip.
  void SpawnParticleEffect(Vector3 positionInWorldToSpawn, int particleIndex);
  // The same, returning the burst (null when the index has no template).
  SceneObject* Spawn(Vector3 positionInWorldToSpawn, int particleIndex);

 private:
  static inline Ref<PlayParticleEffect> instance;
};

}  // namespace taman
