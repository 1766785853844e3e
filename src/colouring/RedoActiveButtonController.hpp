// RedoActiveButtonController: the redo button of a canvas scene; interactable only while the
// canvas has something to redo.
#pragma once

#include "colouring/HistoryButtonController.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class RedoActiveButtonController : public HistoryButtonController {
 public:
  static void Describe(TypeBuilder<RedoActiveButtonController>& t);

 protected:
  [[nodiscard]] bool CanStep(const ColoringCanvas& canvas) const override;
  void Step(ColoringCanvas& canvas) override;
};

}  // namespace taman
