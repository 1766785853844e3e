/*
 * Registers the click list and the Press operation, and sends pointer clicks through Press, so
 * taps and code share one interactable test.
 */
#include "platform/ui/Button.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("onClick", &Button::onClick);
  t.Operation("Press", &Button::Press);
}
TAMAN_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace taman
