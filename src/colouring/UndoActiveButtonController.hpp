// UndoActiveButtonController: the undo button of a canvas scene; interactable only while the
// canvas has something to undo.
#pragma once

#include "colouring/HistoryButtonController.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class UndoActiveButtonController : public HistoryButtonController {
 public:
  static void Describe(TypeBuilder<UndoActiveButtonController>& t);

 protected:
  [[nodiscard]] bool CanStep(const ColoringCanvas& canvas) const override;
  void Step(ColoringCanvas& canvas) override;
};

}  // namespace taman
