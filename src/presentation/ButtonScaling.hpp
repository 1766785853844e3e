// ButtonScaling: press feedback. A button grows by scaleOffset in x and y while the pointer is
// down on it and shrinks back on release. Each change is relative to the scale at that moment and
// nothing is remembered, so a release that never arrives leaves the button larger (two presses
// without one: 2 × scaleOffset). Both changes set the z scale to 0; the UI is flat.
#pragma once

#include "platform/Component.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class ButtonScaling : public Component {
 public:
  float scaleOffset = 0.1f;

  static void Describe(TypeBuilder<ButtonScaling>& t);
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 private:
  void Grow(float by);
};

}  // namespace taman
