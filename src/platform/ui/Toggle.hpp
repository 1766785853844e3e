// Toggle: an on/off switch. A tap while interactable flips it; every change of the value shows or
// hides its graphic (the check mark) and calls onValueChanged with the new value.
#pragma once

#include "platform/EventList.hpp"
#include "platform/ui/Selectable.hpp"

namespace taman {

class Toggle : public Selectable {
 public:
  // Shown while the toggle is on; its component is disabled while it is off.
  Ref<Graphic> graphic;
  EventList onValueChanged;  // called with the new value (bool)

  static void Describe(TypeBuilder<Toggle>& t);
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnPointerClick(const PointerEvent& e) override;

  [[nodiscard]] bool isOn() const noexcept { return isOn_; }
  // Changes the value; onValueChanged runs only when it differs from the current one.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace taman
