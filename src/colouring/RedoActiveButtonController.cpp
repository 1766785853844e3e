/*
 * Supplies the base button's test and action for redoing, both passed straight to the canvas, with
 * no state kept here.
 */
#include "colouring/RedoActiveButtonController.hpp"

#include "platform/canvas/ColoringCanvas.hpp"

namespace taman {

void RedoActiveButtonController::Describe(TypeBuilder<RedoActiveButtonController>& t) {
  // Canvas is a member of the base class, so its pointer is cast to a member pointer of this
  // class.
  t.Field("Canvas", static_cast<Ref<ColoringCanvas> RedoActiveButtonController::*>(
                        &HistoryButtonController::Canvas));
}
TAMAN_REGISTER_COMPONENT(RedoActiveButtonController);

bool RedoActiveButtonController::CanStep(const ColoringCanvas& canvas) const {
  return canvas.HasRedo();
}
void RedoActiveButtonController::Step(ColoringCanvas& canvas) { canvas.Redo(); }

}  // namespace taman
