/*
 * Supplies the undo side of a shared history button: whether a step exists, and taking it.
 */
#include "colouring/UndoActiveButtonController.hpp"

#include "platform/canvas/ColoringCanvas.hpp"

namespace taman {

void UndoActiveButtonController::Describe(TypeBuilder<UndoActiveButtonController>& t) {
  // The field is inherited, so its member pointer is cast from the base's type.
  t.Field("Canvas", static_cast<Ref<ColoringCanvas> UndoActiveButtonController::*>(
                        &HistoryButtonController::Canvas));
}
TAMAN_REGISTER_COMPONENT(UndoActiveButtonController);

bool UndoActiveButtonController::CanStep(const ColoringCanvas& canvas) const {
  return canvas.HasUndo();
}
void UndoActiveButtonController::Step(ColoringCanvas& canvas) { canvas.Undo(); }

}  // namespace taman
