/*
 * Hands its page to the canvas on a click and keeps no state of its own; without a canvas the
 * click does nothing.
 */
#include "colouring/SetActivePageconfig.hpp"

#include "platform/canvas/ColoringCanvas.hpp"

namespace taman {

void SetActivePageconfig::Describe(TypeBuilder<SetActivePageconfig>& t) {
  t.Field("canvas", &SetActivePageconfig::canvas);
  t.Field("page", &SetActivePageconfig::page);
}
TAMAN_REGISTER_COMPONENT(SetActivePageconfig);

void SetActivePageconfig::OnPointerClick(const PointerEvent&) {
  if (ColoringCanvas* c = canvas.get()) c->ShowPage(page);
}

}  // namespace taman
