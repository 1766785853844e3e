// SceneBuilder: makes objects from scene JSON in three passes (objects and components, then
// fields, then checks), so references may point forward; Awake runs only once all of it fitted.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FieldCodecs.hpp"
#include "platform/scene/SceneDocument.hpp"

namespace taman {

class SceneBuilder : public LoadContext {
 public:
  SceneBuilder(World& world, std::shared_ptr<const SceneDocument> doc);

  [[nodiscard]] World& world() override { return world_; }
  [[nodiscard]] SceneObject* ResolveObject(std::string_view ref) override;
  [[nodiscard]] ObjectTemplate ResolveTemplate(std::string_view id) override;

  // Pass 1 for one object tree at JSON pointer `path`; the object lands at the root.
  SceneObject& Build(const SceneNode& node, std::string_view path);
  // Passes 2 and 3: fields, then each component's own configuration check. Throws SceneError.
  void ReadFieldsAndCheck();
  // Awake for everything built, in file order.
  void AwakeAll();
  // Removes everything built (a refused load); no hook has run on it.
  void Discard();
  // Fail() with the value found shown as JSON.
  [[noreturn]] void FailAt(std::string_view expected, const SceneNode& found) const;

  [[nodiscard]] const std::vector<SceneObject*>& roots() const noexcept { return roots_; }
  // The ids and name paths of what was built, for the scene's document.
  void ExportIds(SceneDocument& doc) const;

 private:
  SceneObject& BuildObject(const SceneNode& node, SceneObject* parent, const std::string& namePath);
  void Register(const std::string& key, SceneObject& object);
  void ReadString(const SceneNode& node, std::string& out);
  void ReadVector(const SceneNode& node, Vector3& out);

  struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const SceneNode* node;
    std::size_t pathAt, pathSize;  // in pendingPaths_
  };
  World& world_;
  std::shared_ptr<const SceneDocument> doc_;
  std::unordered_map<std::string, SceneObject*> local_;
  std::unordered_map<std::string, bool> ambiguous_;
  std::vector<PendingComponent> pending_;
  std::string pendingPaths_;  // one buffer, not a string a component
  std::vector<SceneObject*> roots_;
  std::vector<Ref<SceneObject>> built_;
};

}  // namespace taman
