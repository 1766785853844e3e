/*
 * Registers the colouring-menu icon; its page and click handling are inherited from
 * PageIconButton, hence the casts to this class's member pointers.
 */
#include "colouring/IconMewarnaButtonController.hpp"

namespace taman {

void IconMewarnaButtonController::Describe(TypeBuilder<IconMewarnaButtonController>& t) {
  t.Field("Page", static_cast<PageRef IconMewarnaButtonController::*>(&PageIconButton::Page));
  t.Operation("OnButtonClick",
              static_cast<void (IconMewarnaButtonController::*)()>(&PageIconButton::OnButtonClick));
}
TAMAN_REGISTER_COMPONENT(IconMewarnaButtonController);

}  // namespace taman
