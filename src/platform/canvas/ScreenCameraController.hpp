// ScreenCameraController: ties the colouring screen's camera to its canvas. It fits the camera
// to the page through its camera-size handler when it starts and again whenever the screen
// changes size; screens that fit the canvas to a UI rectangle set the handler's offsets and call
// its Initialize with camera() and canvas() themselves.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Camera;
class ColoringCanvas;
class CameraSizeHandler;

class ScreenCameraController : public Component {
 public:
  Ref<Camera> camera;
  Ref<ColoringCanvas> canvas;
  Ref<CameraSizeHandler> cameraSizeHandler;  // none: the one on this object, if any

  static void Describe(TypeBuilder<ScreenCameraController>& t);
  void Start() override;
  void LateUpdate() override;

  [[nodiscard]] Camera* GetCamera() const { return camera.get(); }
  [[nodiscard]] ColoringCanvas* GetCanvas() const { return canvas.get(); }
  [[nodiscard]] CameraSizeHandler* GetCameraSizeHandler() const;
  // Fits the camera now.
  void Refit();

 private:
  int fittedWidth_ = -1;
  int fittedHeight_ = -1;
};

}  // namespace taman
