/*
 * Adds scaleOffset to the object's x and y scale on press and subtracts it on release: with 0.1, a
 * scale of 1 becomes 1.1, then 1 again.
 */
#include "presentation/ButtonScaling.hpp"

#include "platform/SceneObject.hpp"

namespace taman {

void ButtonScaling::Describe(TypeBuilder<ButtonScaling>& t) {
  t.Field("scaleOffset", &ButtonScaling::scaleOffset);
}
TAMAN_REGISTER_COMPONENT(ButtonScaling);

void ButtonScaling::OnPointerDown(const PointerEvent&) { Grow(scaleOffset); }
void ButtonScaling::OnPointerUp(const PointerEvent&) { Grow(-scaleOffset); }

void ButtonScaling::Grow(float by) {
  const Vector3 s = object().localScale();
  object().SetLocalScale({s.x + by, s.y + by, 0});
}

}  // namespace taman
