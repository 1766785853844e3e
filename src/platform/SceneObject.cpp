/*
 * Keeps a node's derived state in step with its own values and its place in the tree. World
 * position, rotation and scale are cached: setters store local values and mark the subtree dirty,
 * and a world read rebuilds the cache from the topmost stale ancestor down. The active state is
 * instead pushed down the tree at once, telling the World about nodes registered with it.
 * Reparenting touches both, and moves the owning pointer between child lists or the World's roots.
 */
#include "platform/SceneObject.hpp"

#include <algorithm>

#include "platform/World.hpp"

namespace taman {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // The tokens end before the members are torn down, so a Ref used in a component's destructor
  // already reads null for this object and its other components.
  life_.End();
  for (auto& c : components_) c->life_.End();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk. Switching on a node below an inactive parent gives false &&
  // true = false, so nothing is notified.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (inWorld_) world_->NotifyActiveChanged(*this, now);
  for (auto& ch : children_) ch->RefreshActiveInHierarchy(now);
}

void SceneObject::MarkTransformDirty() const {
  // A dirty node has only dirty descendants, which makes this early stop valid; UpdateWorldCache
  // keeps that rule by cleaning ancestors first.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& ch : children_) ch->MarkTransformDirty();
}

void SceneObject::UpdateWorldCache() const {
  if (!worldDirty_) return;
  Affine local = Affine::FromTRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    parent_->UpdateWorldCache();
    worldMatrix_ = parent_->worldMatrix_ * local;
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

void SceneObject::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void SceneObject::SetLocalEulerAngles(Vector3 e) {
  localEuler_ = e;
  localRotation_ = Quaternion::Euler(e);
  MarkTransformDirty();
}

void SceneObject::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkTransformDirty();
}

Vector3 SceneObject::position() const {
  UpdateWorldCache();
  return worldMatrix_.t;
}

void SceneObject::SetPosition(Vector3 world) {
  if (parent_) {
    parent_->UpdateWorldCache();
    SetLocalPosition(parent_->worldMatrix_.Inverse().Apply(world));
  } else {
    SetLocalPosition(world);
  }
}

Quaternion SceneObject::rotation() const {
  UpdateWorldCache();
  return worldRotation_;
}

void SceneObject::SetRotation(Quaternion world) {
  Quaternion local = parent_ ? parent_->rotation().Inverse() * world : world;
  localRotation_ = local;
  localEuler_ = local.EulerAngles();
  MarkTransformDirty();
}

Vector3 SceneObject::lossyScale() const {
  UpdateWorldCache();
  return worldScale_;
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
  UpdateWorldCache();
  return worldMatrix_.Apply(local);
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  UpdateWorldCache();
  return worldMatrix_.Inverse().Apply(world);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) {
    // With the same parent the object just moves to the end of the list; a root keeps its place.
    if (newParent) SetSiblingIndex(newParent->childCount() - 1);
    return;
  }
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before detaching, while the cache still follows the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  std::unique_ptr<SceneObject> self = world_->Detach(*this);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  // MarkTransformDirty stops at a node already dirty, so the flag is cleared to make the walk
  // reach the children.
  worldDirty_ = false;
  MarkTransformDirty();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
    // World scale 6 under parent scale 2 gives 3; a parent scale of 0 has no quotient, so the
    // world value is stored as is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                   div(worldScale.z, parentScale.z)});
  }
  RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

std::size_t SceneObject::siblingIndex() const noexcept {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  std::size_t from = siblingIndex();
  if (list.empty()) return;
  // The index counts after removal: in A B C D, moving A to 2 gives B C A D. Too large an index
  // means last.
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  world_->TouchHierarchy();
}

// Takes the first living child that matches each part and does not backtrack: with two children
// named A, "A/B" looks only in the first. An empty path gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty() && node) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& ch : node->children_)
      if (ch->name_ == part && ch->life_.Alive()) {
        next = ch.get();
        break;
      }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(node == this ? nullptr : node);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, bool deferAwake) {
  // Set before registration, since Awake may run there and look up other components through
  // object_.
  component->object_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  world_->TouchHierarchy();  // listed by tree walks even before it is awake
  if (!deferAwake) world_->RegisterComponent(c);
  return c;
}

}  // namespace taman
