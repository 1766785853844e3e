#include "letters/SpawnBeyondView.hpp"

#include <algorithm>

#include "letters/SeaView.hpp"

namespace taman {

void SpawnBeyondView::Describe(TypeBuilder<SpawnBeyondView>& t) {
  t.Field("margin", &SpawnBeyondView::margin);
}
TAMAN_REGISTER_COMPONENT(SpawnBeyondView);

void SpawnBeyondView::Awake() { sceneX_ = object().position().x; }

void SpawnBeyondView::Place() {
  const Vector3 p = object().position();
  const float x = std::max(sceneX_, seaview::Right(world()) + margin);
  if (x != p.x) object().SetPosition({x, p.y, p.z});
}

}  // namespace taman
