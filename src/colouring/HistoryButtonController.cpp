/*
 * Wires a press to Step and polls CanStep each frame; derived classes supply both for their
 * direction of the history.
 */
#include "colouring/HistoryButtonController.hpp"

#include "platform/World.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/ui/Button.hpp"

namespace taman {

void HistoryButtonController::Start() {
  // Only logs: the press is still wired below, and a Canvas assigned later works.
  if (!Canvas) world().log().Write("you have to provide link to the Canvas for this component");
  button = GetComponent<Button>();
  if (Button* b = button.get())
    b->onClick.AddListener([self = Ref<HistoryButtonController>(this)] {
      HistoryButtonController* h = self.get();
      if (ColoringCanvas* c = h ? h->Canvas.get() : nullptr) h->Step(*c);
    });
}

void HistoryButtonController::Update() {
  Button* b = button.get();
  const ColoringCanvas* c = Canvas.get();
  if (b && c) b->SetInteractable(CanStep(*c));
}

}  // namespace taman
