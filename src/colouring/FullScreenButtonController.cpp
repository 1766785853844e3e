/*
 * Connects the Button on its object to a handler that flips the screen's full-screen state and
 * logs the state the screen then reports.
 */
#include "colouring/FullScreenButtonController.hpp"

#include "platform/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Screen.hpp"

namespace taman {

void FullScreenButtonController::Describe(TypeBuilder<FullScreenButtonController>& t) {
  t.Operation("OnButtonClick", &FullScreenButtonController::OnButtonClick);
}
TAMAN_REGISTER_COMPONENT(FullScreenButtonController);

void FullScreenButtonController::Start() {
  if (Button* b = GetComponent<Button>())
    b->onClick.AddListener([self = Ref<FullScreenButtonController>(this)] {
      // The listener holds a reference rather than a bare pointer, so a press after this component
      // has gone does nothing.
      if (FullScreenButtonController* f = self.get()) f->OnButtonClick();
    });
}

void FullScreenButtonController::OnButtonClick() {
  Screen& screen = world().screen();
  // The current width and height are passed back unchanged, so only the mode differs.
  screen.SetResolution(screen.width(), screen.height(), !screen.fullScreen());
  // Said in the log, so a run without a window shows what the button did.
  world().log().Write(screen.fullScreen() ? "full screen on" : "full screen off");
}

}  // namespace taman
