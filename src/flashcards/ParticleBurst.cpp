/*
 * Clones a particle template into the scene and arranges its removal. Spawn lets CheckIndex vet
 * the index against both lists before it touches anything, so the lookups after it need no checks
 * of their own.
 */
#include "flashcards/ParticleBurst.hpp"

#include <string>

#include "platform/Component.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "shell/Destroyer.hpp"

namespace taman {

// Both lists must cover the index: with 3 templates and 2 lifetimes, index 2 is refused and
// logged. An entry whose template isn't valid is refused as well.
bool ParticleBurst::CheckIndex(Component& owner, Lists lists, int index) {
  const bool hasPrefab = index >= 0 && static_cast<std::size_t>(index) < lists.prefabs.size() &&
                         lists.prefabs[static_cast<std::size_t>(index)].valid();
  const bool hasLifetime = index >= 0 && static_cast<std::size_t>(index) < lists.lifetimes.size();
  if (hasPrefab && hasLifetime) return true;
  owner.world().log().Write(std::string(owner.typeName()) + ": no particle burst " +
                            std::to_string(index) + " (" + std::to_string(lists.prefabs.size()) +
                            " templates, " + std::to_string(lists.lifetimes.size()) +
                            " lifetimes)");
  return false;
}

SceneObject* ParticleBurst::Spawn(Component& owner, Lists lists, Vector3& spawnPosition, Vector3 at,
                                  int index) {
  if (!CheckIndex(owner, lists, index)) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  // Set before cloning, so it holds the new point even if Instantiate returns null.
  spawnPosition = at;
  SceneObject* burst = lists.prefabs[i].Instantiate(owner.world(), at);
  if (!burst) return nullptr;  // the template itself failed; the loader logged why
  burst->SetName("PE_" + burst->name() + " (SceneObject)");
  // A lifetime of 0 adds no Destroyer, so the burst stays.
  const float lifetime = lists.lifetimes[i];
  // The burst removes itself, so it goes on time even when its owner leaves first.
  if (lifetime != 0) burst->AddComponent<Destroyer>().DestroyerItselfAfterFewSecond(lifetime);
  return burst;
}

}  // namespace taman
