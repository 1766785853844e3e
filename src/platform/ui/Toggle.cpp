/*
 * Carries a tap to the check mark and then to the listeners. SetIsOn ignores an unchanged value;
 * otherwise it stores and shows the new one before calling onValueChanged, so listeners find
 * isOn() up to date.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/FieldCodecs.hpp"

namespace taman {

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &Toggle::isOn_);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Operation("SetIsOn", &Toggle::SetIsOn);
}
TAMAN_REGISTER_COMPONENT(Toggle);

// These show the current value without notifying.
void Toggle::Awake() { ShowGraphic(); }
void Toggle::OnEnable() { ShowGraphic(); }
void Toggle::Start() { ShowGraphic(); }

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace taman
