/*
 * Holds a spawn point at the larger of its Awake x and returnX().
 */
#include "letters/SpawnBeyondView.hpp"

#include <algorithm>

namespace taman {

void SpawnBeyondView::Describe(TypeBuilder<SpawnBeyondView>& t) { DescribeMargin(t); }
TAMAN_REGISTER_COMPONENT(SpawnBeyondView);

void SpawnBeyondView::Awake() { sceneX_ = object().position().x; }

void SpawnBeyondView::Place() {
  const Vector3 p = object().position();
  // Starts from the stored x, so the point comes back when the view narrows.
  const float x = std::max(sceneX_, returnX());
  if (x != p.x) object().SetPosition({x, p.y, p.z});
}

}  // namespace taman
