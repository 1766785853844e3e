/*
 * Makes live objects from a template held in a shared scene document. Both Instantiate overloads
 * go through Clone, which builds the tree, reads and checks its fields, runs the caller's callback
 * on the root and only then wakes the components. A SceneError on the way is logged and gives
 * null.
 */
#include "platform/ObjectTemplate.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/scene/SceneBuilder.hpp"

namespace taman {

std::string ObjectTemplate::id() const {
  if (!doc_) return {};
  const SceneNode* id = doc_->Template(index_).find("id");
  return id && id->is_string() ? std::string(id->text) : std::string{};
}

namespace {
SceneObject* Clone(World& world, const std::shared_ptr<const SceneDocument>& doc, std::size_t index,
                   const std::function<void(SceneObject&)>& place) {
  if (!doc) return nullptr;
  SceneBuilder builder(world, doc);
  try {
    SceneObject& root = builder.Build(doc->Template(index), "/templates/" + std::to_string(index));
    builder.ReadFieldsAndCheck();
    // Runs before AwakeAll, so the components wake with the root already at its position and under
    // its parent.
    place(root);
    builder.AwakeAll();
    return &root;
  } catch (const SceneError& e) {
    // Templates were checked when their scene loaded; this is a late surprise, not a crash.
    world.log().Write(std::string("template error: ") + e.what());
    // Build may have thrown partway through the tree, so what it had made by then is removed.
    builder.Discard();
    return nullptr;
  }
}
}  // namespace

SceneObject* ObjectTemplate::Instantiate(World& world, Vector3 position,
                                         SceneObject* parent) const {
  return Clone(world, doc_, index_, [&](SceneObject& root) {
    root.SetPosition(position);
    if (parent) root.SetParent(parent, /*keepWorld=*/false);
  });
}

SceneObject* ObjectTemplate::Instantiate(World& world, SceneObject* parent) const {
  return Clone(world, doc_, index_, [&](SceneObject& root) {
    if (parent) root.SetParent(parent, /*keepWorld=*/false);
  });
}

}  // namespace taman
