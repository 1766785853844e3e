/*
 * Fits the camera to the canvas through the size handler in Start, and again from LateUpdate when
 * the screen's size differs from the one recorded at the last fit. Refit does both the fit and the
 * recording, so with a steady screen LateUpdate only compares sizes.
 */
#include "platform/canvas/ScreenCameraController.hpp"

#include "platform/FieldCodecs.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/canvas/CameraSizeHandler.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void ScreenCameraController::Describe(TypeBuilder<ScreenCameraController>& t) {
  t.Field("camera", &ScreenCameraController::camera);
  t.Field("canvas", &ScreenCameraController::canvas);
  t.Field("cameraSizeHandler", &ScreenCameraController::cameraSizeHandler);
  t.Operation("Refit", &ScreenCameraController::Refit);
}
TAMAN_REGISTER_COMPONENT(ScreenCameraController);

CameraSizeHandler* ScreenCameraController::GetCameraSizeHandler() const {
  if (CameraSizeHandler* h = cameraSizeHandler.get()) return h;
  return GetComponent<CameraSizeHandler>();
}

void ScreenCameraController::Refit() {
  if (CameraSizeHandler* h = GetCameraSizeHandler()) h->Initialize(camera.get(), canvas.get());
  // Recorded even when no handler was found, so LateUpdate does not retry until the size changes.
  fittedWidth_ = world().screen().width();
  fittedHeight_ = world().screen().height();
}

void ScreenCameraController::Start() { Refit(); }

void ScreenCameraController::LateUpdate() {
  if (world().screen().width() != fittedWidth_ || world().screen().height() != fittedHeight_)
    Refit();
}

}  // namespace taman
