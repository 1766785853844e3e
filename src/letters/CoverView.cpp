/*
 * Scales its object every frame so that it reaches the farthest edges of the camera's view, even
 * when the camera is not centred on it.
 */
#include "letters/CoverView.hpp"

#include <algorithm>
#include <cmath>

#include "letters/SeaView.hpp"

namespace taman {

void CoverView::Describe(TypeBuilder<CoverView>& t) { t.Field("size", &CoverView::size); }
TAMAN_REGISTER_COMPONENT(CoverView);

float CoverView::CoverScale() const {
  const Camera& camera = Camera::Main(world());
  const Vector3 c = camera.object().position(), at = object().position();
  // The view's far edge from the object's centre, on each axis.
  const float halfW = seaview::HalfWidth(camera) + std::abs(c.x - at.x);
  const float halfH = camera.halfHeight() + std::abs(c.y - at.y);
  // Starting at 1 makes the scene size the floor, and an axis without a positive size is skipped
  // so nothing divides by zero. A height of 10 with the far edge 6 away gives 12 / 10, a scale of
  // 1.2.
  float s = 1;
  if (size.x > 0) s = std::max(s, 2 * halfW / size.x);
  if (size.y > 0) s = std::max(s, 2 * halfH / size.y);
  return s;
}

void CoverView::Fit() {
  const float s = CoverScale();
  if (object().localScale().x != s) object().SetLocalScale({s, s, 1});
}

}  // namespace taman
