// SetActivePageconfig: a page-switch button on a canvas scene. A tap shows its page on the canvas
// (which saves the page shown before).
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/canvas/PageDescription.hpp"

namespace taman {

class ColoringCanvas;

class SetActivePageconfig : public Component {
 public:
  Ref<ColoringCanvas> canvas;
  PageRef page;

  static void Describe(TypeBuilder<SetActivePageconfig>& t);
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace taman
