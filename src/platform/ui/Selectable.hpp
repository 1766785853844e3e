// Selectable: the base of the controls a child presses (buttons, toggles, sliders). It takes
// pointer events, so a tap on any graphic inside it (a label, an icon) reaches it, and keeps the
// interactable flag and the tint its target graphic shows for the control's state. The renderer
// multiplies the target graphic's colour by tint().
#pragma once

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/render/Graphic.hpp"

namespace taman {

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

  void SetInteractable(bool on);
  // Whether the control takes input now: interactable, enabled and on an active object.
  [[nodiscard]] bool IsInteractable() const;
  // Held down by the pointer (pressed while interactable, not yet released).
  [[nodiscard]] bool pressed() const noexcept { return pressed_; }
  [[nodiscard]] Color tint() const;

 protected:
  template <class T>
  static void DescribeSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", static_cast<bool T::*>(&Selectable::interactable));
    t.Field("targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic));
    t.Field("normalColor", static_cast<Color T::*>(&Selectable::normalColor));
    t.Field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor));
    t.Field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor));
    t.Operation("SetInteractable", static_cast<void (T::*)(bool)>(&Selectable::SetInteractable));
  }

 private:
  bool pressed_ = false;
};

}  // namespace taman
