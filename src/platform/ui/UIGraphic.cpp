/*
 * Tests screen points against the graphic's RectTransform, missing when there is none. HitTest
 * syncs the rectangle's chain first; HitTestLaidOut relies on its caller having done that.
 */
#include "platform/ui/UIGraphic.hpp"

#include "platform/SceneObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace taman {

RectTransform* UIGraphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool UIGraphic::HitTest(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  rt->SyncChain();
  return HitTestLaidOut(screen);
}

bool UIGraphic::HitTestLaidOut(Vector2 screen) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen, /*layOutFirst=*/false);
}

}  // namespace taman
