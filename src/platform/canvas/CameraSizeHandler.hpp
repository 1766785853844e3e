// CameraSizeHandler: fits the colouring canvas's camera to the part of the screen left for the
// page. The viewport offsets are whole units cut from each screen edge (a toolbar on the left,
// a palette at the bottom...); Initialize() sets the camera's viewport to what remains and sizes
// and centres the camera so the whole page shows in it, as large as it fits.
//
// The bands around the page are usually part of a UI canvas that scales with the screen. With
// `uiCanvas` set, the offsets are in that canvas's layout units and grow and shrink with its
// scale factor, so the page keeps to the space the bands leave on any screen; on the canvas's
// reference resolution (1280 x 720 by default) a unit is a pixel. With no `uiCanvas` the offsets
// are screen pixels, as a UI rectangle that measures itself on screen sets them.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class Camera;
class Canvas;
class ColoringCanvas;

class CameraSizeHandler : public Component {
 public:
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  float padding = 0;     // world units kept clear around the page
  Ref<Canvas> uiCanvas;  // whose layout the offsets are measured in; none: screen pixels

  static void Describe(TypeBuilder<CameraSizeHandler>& t);

  // Screen pixels per offset unit: the UI canvas's scale factor, or 1.
  [[nodiscard]] float offsetScale() const;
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
