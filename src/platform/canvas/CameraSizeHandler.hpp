// CameraSizeHandler: fits the colouring canvas's camera to the part of the screen left for the
// page. The viewport offsets are whole pixels cut from each screen edge (a toolbar on the left,
// a palette at the bottom...); Initialize() sets the camera's viewport to what remains and sizes
// and centres the camera so the whole page shows in it, as large as it fits.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Camera;
class ColoringCanvas;

class CameraSizeHandler : public Component {
 public:
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  float padding = 0;  // world units kept clear around the page

  static void Describe(TypeBuilder<CameraSizeHandler>& t);

  // Refits `camera` to the screen minus the offsets, showing `canvas`'s page. Does nothing when
  // either is missing or the offsets leave no area.
  void Initialize(Camera* camera, ColoringCanvas* canvas);
  void SetOffsets(int l, int b, int r, int t) noexcept {
    left = l;
    bottom = b;
    right = r;
    top = t;
  }
};

}  // namespace taman
