// SceneDocument: a parsed scene file, shared by the scene's templates for as long as clones of
// them can be made, with the scene's objects by id for references out of a template.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/Ref.hpp"
#include "platform/scene/SceneTree.hpp"

namespace taman {

class SceneObject;

class SceneDocument {
 public:
  SceneDocument(std::string file, SceneTree tree) : file(std::move(file)), tree(std::move(tree)) {}
  // Template `index`; the file was checked to have it when it loaded.
  [[nodiscard]] const SceneNode& Template(std::size_t index) const {
    return (*tree.root().find("templates"))[index];
  }
  std::string file;
  SceneTree tree;
  std::unordered_map<std::string, std::size_t> templateIndex;      // template id → index
  std::unordered_map<std::string, Ref<SceneObject>> sceneObjects;  // ids and name paths
  std::unordered_map<std::string, bool> ambiguousPaths;
};

}  // namespace taman
