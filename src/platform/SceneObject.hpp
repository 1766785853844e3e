// SceneObject: a node of the scene graph with a name, tag, active flag, transform, ordered
// children and components. It owns its components and children; the World owns the roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace taman {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  [[nodiscard]] World& world() const noexcept { return *world_; }
  [[nodiscard]] const LifeToken& life() const noexcept { return life_; }

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

  // Active flags: own flag, and whether it and all its parents are active.
  [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void SetActive(bool active);

  // Marked for destruction at the end of this frame.
  [[nodiscard]] bool destroyed() const noexcept { return pendingDestroy_; }
  [[nodiscard]] bool survivesSceneLoad() const noexcept { return survivesLoad_; }

  // Transform. Euler angles are in degrees (see Quaternion::Euler for the order).
  [[nodiscard]] Vector3 localPosition() const noexcept { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  [[nodiscard]] Vector3 localEulerAngles() const noexcept { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e);
  [[nodiscard]] Vector3 localScale() const noexcept { return localScale_; }
  void SetLocalScale(Vector3 s);
  [[nodiscard]] Vector3 position() const;
  void SetPosition(Vector3 world);
  [[nodiscard]] Quaternion rotation() const;
  void SetRotation(Quaternion world);
  [[nodiscard]] Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // World scale, ignoring rotation (as a 2D app needs it).
  [[nodiscard]] Vector3 lossyScale() const;
  // Maps a point from this object's space to world space and back.
  [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

  // Hierarchy.
  [[nodiscard]] SceneObject* parent() const noexcept { return parent_; }
  // Moves this object under `newParent` (null: to the root). With `keepWorld` false the local
  // transform is kept as it is, so the object lands relative to its new parent.
  void SetParent(SceneObject* newParent, bool keepWorld = true);
  [[nodiscard]] std::size_t childCount() const noexcept { return children_.size(); }
  [[nodiscard]] SceneObject* child(std::size_t index) const noexcept {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  [[nodiscard]] std::size_t siblingIndex() const noexcept;
  void SetSiblingIndex(std::size_t index);
  // A descendant by a path of names "A/B/C".
  [[nodiscard]] SceneObject* Find(std::string_view path) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds an already made component (the scene loader's path); Awake runs unless deferred.
  Component& Attach(std::unique_ptr<Component> component, bool deferAwake = false);
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && c->life().Alive()) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && c->life().Alive()) out.push_back(t);
    return out;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
    return components_;
  }

 private:
  friend class World;
  // `c` as a T, or null. Layout and input ask every frame for components by type, and a failing
  // dynamic_cast walks the class tree comparing type names; so the answer is kept per T for each
  // concrete type met (few per T), and a type is looked at with dynamic_cast once.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      thread_local std::vector<std::pair<const std::type_info*, bool>> known;
      const std::type_info* type = &typeid(*c);
      for (const auto& [t, isT] : known)
        if (t == type) return isT ? static_cast<T*>(c) : nullptr;
      T* t = dynamic_cast<T*>(c);
      known.emplace_back(type, t != nullptr);
      return t;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  void RefreshActiveInHierarchy(bool parentActive);
  void MarkTransformDirty() const;
  void UpdateWorldCache() const;

  World* world_;
  LifeToken life_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool survivesLoad_ = false;
  bool inWorld_ = false;  // awake components have been registered with the frame loop

  Vector3 localPosition_;
  Vector3 localEuler_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable bool worldDirty_ = true;
  mutable Affine worldMatrix_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_{1, 1, 1};

  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace taman
