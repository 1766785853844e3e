/*
 * Turns a tap into one SetActive call. The scene supplies the object and the flag through the
 * fields in Describe, and with no object set a tap does nothing.
 */
#include "shell/SetActiveOnClickController.hpp"

#include "platform/SceneObject.hpp"

namespace taman {

TAMAN_REGISTER_ENUM(FlagSetActive, {{"activeTrue", 0}, {"activeFalse", 1}});

void SetActiveOnClickController::Describe(TypeBuilder<SetActiveOnClickController>& t) {
  t.Field("go", &SetActiveOnClickController::go);
  t.Field("flag", &SetActiveOnClickController::flag);
}
TAMAN_REGISTER_COMPONENT(SetActiveOnClickController);

void SetActiveOnClickController::OnPointerClick(const PointerEvent&) {
  if (go) go->SetActive(flag == FlagSetActive::activeTrue);
}

}  // namespace taman
