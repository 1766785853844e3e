/*
 * Flattens the world's object trees into one list of renderers and sorts it, replacing the result
 * of the previous Collect. The sort works on copied keys, so a layer name is looked up once per
 * renderer and not in each comparison.
 */
#include "platform/render/RenderList.hpp"

#include <algorithm>

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/render/WorldRenderer.hpp"

namespace taman {

RenderList::RenderList(std::vector<std::string> layers) : layers_(std::move(layers)) {}

int RenderList::LayerRank(std::string_view layer) const noexcept {
  int defaultRank = 0;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i] == layer) return static_cast<int>(i);
    if (layers_[i] == "Default") defaultRank = static_cast<int>(i);
  }
  // Without a "Default" layer an unknown name gets rank 0, the backmost.
  return defaultRank;
}

void RenderList::Collect(const World& world) {
  items_.clear();
  struct Keyed {
    int rank;
    int order;
    float z;
    WorldRenderer* r;
  };
  std::vector<Keyed> keyed;
  auto visit = [&](auto& self, const SceneObject& o) -> void {
    // Returning here skips the whole subtree, so children of an inactive object are not visited
    // either.
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (auto& c : o.components())
      if (auto* r = dynamic_cast<WorldRenderer*>(c.get()); r && c->life().Alive() && c->enabled())
        keyed.push_back({LayerRank(r->sortingLayer), r->orderInLayer, o.position().z, r});
    for (std::size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  for (auto& root : world.roots()) visit(visit, *root);
  // Stability keeps equal keys in visiting order: parent before child, siblings by index.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;
  });
  items_.reserve(keyed.size());
  for (const Keyed& k : keyed) items_.push_back(k.r);
}

}  // namespace taman
