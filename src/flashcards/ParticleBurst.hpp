// ParticleBurst: the celebration burst every owner of particle templates shares (the scene's
// PlayParticleEffect and the game controllers' own copies): a clone of template i at a world
// point, named after the template, removed after its lifetime. Owners add their sound, if any.
#pragma once

#include <vector>

#include "platform/Math.hpp"
#include "platform/ObjectTemplate.hpp"

namespace taman {

class Component;
class SceneObject;

class ParticleBurst {
 public:
  // The arrays an owner configures; an index picks the same entry in each.
  struct Lists {
    const std::vector<ObjectTemplate>& prefabs;
    const std::vector<float>& lifetimes;
  };

  // Sets `spawnPosition` to `at`, clones prefabs[index] there at the top of the scene, names it
  // "PE_<name> (SceneObject)" and, for a lifetime above 0, destroys it that many seconds later.
  // An index without a template and a lifetime leaves everything as it was: a log line names
  // `owner` and the index, and null is returned.
  static SceneObject* Spawn(Component& owner, Lists lists, Vector3& spawnPosition, Vector3 at,
                            int index);

  // Whether `index` addresses a template and a lifetime; otherwise writes the log line.
  [[nodiscard]] static bool CheckIndex(Component& owner, Lists lists, int index);
};

}  // namespace taman
