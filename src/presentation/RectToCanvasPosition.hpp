// RectToCanvasPosition: fits the colouring canvas's camera to a rectangle of the user interface
// (the paper area of a colouring screen). Every frame it reads the screen corners of its own
// rectangle, turns them into the camera-size handler's viewport offsets (whole pixels cut from
// each screen edge) and has the handler refit the screen camera controller's camera to the page.
#pragma once

#include <array>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Camera;
class RectTransform;
class ScreenCameraController;

class RectToCanvasPosition : public Component {
 public:
  Ref<ScreenCameraController> screenCamera;
  Ref<Camera> UICamera;  // none: the interface is drawn straight on the screen

  static void Describe(TypeBuilder<RectToCanvasPosition>& t);
  void Awake() override;
  void Update() override;

  // Screen pixels of the rectangle's corners: bottom-left, top-left, top-right, bottom-right,
  // each with z = 0.
  [[nodiscard]] std::array<Vector3, 4> GetScreenRect(const RectTransform& rect) const;

  // The handler's offsets for corners bottom-left `bl` and top-right `tr`: each corner value cut
  // to a whole number toward zero, then left, bottom, screen width − x, screen height − y.
  struct Offsets {
    int left = 0, bottom = 0, right = 0, top = 0;
  };
  [[nodiscard]] static Offsets OffsetsFor(Vector3 bl, Vector3 tr, int screenWidth,
                                          int screenHeight) noexcept;

 private:
  Ref<RectTransform> rt;  // its own rectangle, taken when created
};

}  // namespace taman
