// SceneDocument: a parsed scene file, shared by the scene's templates for as long as clones of
// them can be made, with the scene's objects by id for references out of a template.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "platform/Ref.hpp"

namespace taman {

class SceneObject;

class SceneDocument {
 public:
  SceneDocument(std::string file, nlohmann::json json) : file(std::move(file)), json(std::move(json)) {}
  std::string file;
  nlohmann::json json;
  std::unordered_map<std::string, std::size_t> templateIndex;  // template id → index
  std::unordered_map<std::string, Ref<SceneObject>> sceneObjects;  // ids and name paths
  std::unordered_map<std::string, bool> ambiguousPaths;
};

}  // namespace taman
