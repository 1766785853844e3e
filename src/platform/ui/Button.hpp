// Button: calls its onClick list when tapped (pressed and released over it) while interactable.
// A tap on a button that is not interactable does nothing, and does not pass to what is behind.
#pragma once

#include "platform/EventList.hpp"
#include "platform/ui/Selectable.hpp"

namespace taman {

class Button : public Selectable {
 public:
  EventList onClick;

  static void Describe(TypeBuilder<Button>& t);
  void OnPointerClick(const PointerEvent& e) override;
  // What a tap does, for code that presses the button itself.
  void Press();
};

}  // namespace taman
