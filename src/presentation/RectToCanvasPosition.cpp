/*
 * Each frame projects the rectangle's corners to screen pixels, turns two opposite ones into
 * offsets from the screen's edges, and passes these to the handler before it refits the camera. A
 * missing rectangle, controller or handler ends the update before any offset is set.
 */
#include "presentation/RectToCanvasPosition.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/CameraSizeHandler.hpp"
#include "platform/canvas/ScreenCameraController.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void RectToCanvasPosition::Describe(TypeBuilder<RectToCanvasPosition>& t) {
  t.Field("screenCamera", &RectToCanvasPosition::screenCamera);
  t.Field("UICamera", &RectToCanvasPosition::UICamera);
}
TAMAN_REGISTER_COMPONENT(RectToCanvasPosition);

void RectToCanvasPosition::Awake() {
  rt = GetComponent<RectTransform>();
  if (RectTransform* r = rt.get()) r->hasChanged = true;
}

// Overwrites its local array of world corners in place, so their order is kept; Update relies on
// index 0 being bottom-left and 2 top-right.
std::array<Vector3, 4> RectToCanvasPosition::GetScreenRect(const RectTransform& rect) const {
  std::array<Vector3, 4> corners = rect.GetWorldCorners();
  for (Vector3& c : corners) {
    const Vector2 s = RectTransform::WorldToScreenPoint(UICamera.get(), c);
    c = {s.x, s.y, 0};
  }
  return corners;
}

// On an 800 by 600 screen, bl (10.8, 20.2) and tr (790.6, 580.9) give left 10, bottom 20, right
// 800 - 790 = 10 and top 600 - 580 = 20.
RectToCanvasPosition::Offsets RectToCanvasPosition::OffsetsFor(Vector3 bl, Vector3 tr,
                                                               int screenWidth,
                                                               int screenHeight) noexcept {
  // static_cast truncates toward zero, before the subtraction.
  return {static_cast<int>(bl.x), static_cast<int>(bl.y), screenWidth - static_cast<int>(tr.x),
          screenHeight - static_cast<int>(tr.y)};
}

void RectToCanvasPosition::Update() {
  // Missing pieces are a fault of the scene; the screen then keeps its last fit.
  RectTransform* r = rt.get();
  ScreenCameraController* controller = screenCamera.get();
  if (!r || !controller) return;
  r->hasChanged = false;
  const std::array<Vector3, 4> corners = GetScreenRect(*r);
  CameraSizeHandler* handler = controller->GetCameraSizeHandler();
  if (!handler) return;
  const Screen& screen = world().screen();
  const Offsets o = OffsetsFor(corners[0], corners[2], screen.width(), screen.height());
  // Comes before Initialize so that the refit uses this frame's offsets. The order is left,
  // bottom, right, top.
  handler->SetOffsets(o.left, o.bottom, o.right, o.top);
  // Refitted every frame, moved or not: the page may have changed size under the same rectangle.
  handler->Initialize(controller->GetCamera(), controller->GetCanvas());
}

}  // namespace taman
