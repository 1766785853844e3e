/*
 * Gives the object's camera the aspect of half the screen's width at full height. Start looks the
 * camera up once; Update sets the aspect anew each frame, so it follows a resized window.
 */
#include "presentation/SplitScreenCamera.hpp"

#include "platform/SceneObject.hpp"
#include "platform/World.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void SplitScreenCameraAspectController::Describe(TypeBuilder<SplitScreenCameraAspectController>&) {}
TAMAN_REGISTER_COMPONENT(SplitScreenCameraAspectController);

// 1920 by 1080 gives 960 / 1080, about 0.889; the casts avoid integer division.
float SplitScreenCameraAspectController::HalfScreenAspect(int width, int height) noexcept {
  return static_cast<float>(width) * 0.5f / static_cast<float>(height);
}

void SplitScreenCameraAspectController::Start() { cam = GetComponent<Camera>(); }

void SplitScreenCameraAspectController::Update() {
  // A scene that gives this object no camera has nothing to adjust.
  Camera* c = cam.get();
  if (!c) return;
  const Screen& screen = world().screen();
  c->SetAspect(HalfScreenAspect(screen.width(), screen.height()));
}

}  // namespace taman
