// ObjectTemplate: an object description stored in a scene file and cloned at run time. A clone
// gets its own copies of the template's objects; references inside the template point at the
// clone's own objects, references out of it at the scene's objects.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.hpp"

namespace taman {

class SceneObject;
class World;
class SceneDocument;

class ObjectTemplate {
 public:
  ObjectTemplate() = default;
  ObjectTemplate(std::shared_ptr<const SceneDocument> doc, std::size_t index)
      : doc_(std::move(doc)), index_(index) {}

  [[nodiscard]] bool valid() const noexcept { return doc_ != nullptr; }
  explicit operator bool() const noexcept { return valid(); }
  [[nodiscard]] std::string id() const;

  // A clone at world `position` with the template's rotation; with a parent it becomes the
  // parent's last child and `position` is taken as its local position (no world placement kept).
  SceneObject* Instantiate(World& world, Vector3 position, SceneObject* parent = nullptr) const;
  // A clone under `parent` (or at the root) with the template's own local transform.
  SceneObject* Instantiate(World& world, SceneObject* parent = nullptr) const;

  [[nodiscard]] bool operator==(const ObjectTemplate& o) const noexcept {
    return doc_ == o.doc_ && index_ == o.index_;
  }

 private:
  std::shared_ptr<const SceneDocument> doc_;
  std::size_t index_ = 0;
};

}  // namespace taman
