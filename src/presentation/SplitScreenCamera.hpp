// SplitScreenCameraAspectController: keeps the camera on its object at the aspect ratio of half
// the screen (one side of a split screen), refreshed every frame so a resized window follows.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Camera;

class SplitScreenCameraAspectController : public Component {
 public:
  static void Describe(TypeBuilder<SplitScreenCameraAspectController>& t);
  void Start() override;
  void Update() override;

  // (width × 0.5) ÷ height in floating point.
  [[nodiscard]] static float HalfScreenAspect(int width, int height) noexcept;

 private:
  Ref<Camera> cam;  // taken from the own object on the first frame
};

}  // namespace taman
