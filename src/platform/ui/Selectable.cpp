/*
 * Keeps the pressed flag behind pressed() and tint(): a press sets it only while the control is
 * interactable, and a release, disabling or SetInteractable(false) clears it.
 */
#include "platform/ui/Selectable.hpp"

namespace taman {

void Selectable::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::SetInteractable(bool on) {
  interactable = on;
  if (!on) pressed_ = false;
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

Color Selectable::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace taman
