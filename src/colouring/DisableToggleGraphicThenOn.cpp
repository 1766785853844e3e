/*
 * Listens to the Toggle on its own object and switches the target graphic's object to the opposite
 * of the toggle's value.
 */
#include "colouring/DisableToggleGraphicThenOn.hpp"

#include "platform/SceneObject.hpp"
#include "platform/ui/Toggle.hpp"

namespace taman {

void DisableToggleGraphicThenOn::Describe(TypeBuilder<DisableToggleGraphicThenOn>& t) {
  t.Operation("OnToggleChange", &DisableToggleGraphicThenOn::OnToggleChange);
}
TAMAN_REGISTER_COMPONENT(DisableToggleGraphicThenOn);

void DisableToggleGraphicThenOn::Start() {
  toggle = GetComponent<Toggle>();
  if (Toggle* t = toggle.get())
    t->onValueChanged.AddCall(
        [self = Ref<DisableToggleGraphicThenOn>(this)](std::span<const EventValue> args) {
          // Event arguments arrive as variants; a call with none, or with a first one that is not
          // a bool, is ignored.
          const bool* on = args.empty() ? nullptr : std::get_if<bool>(&args[0]);
          if (DisableToggleGraphicThenOn* d = self.get(); d && on) d->OnToggleChange(*on);
        });
}

void DisableToggleGraphicThenOn::OnToggleChange(bool value) {
  const Toggle* t = toggle.get();
  // The graphic's whole object is deactivated, so its children hide with it.
  if (Graphic* g = t ? t->targetGraphic.get() : nullptr) g->object().SetActive(!value);
}

}  // namespace taman
