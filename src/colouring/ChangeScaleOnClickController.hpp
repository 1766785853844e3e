// ChangeScaleOnClickController: a stroke-size button. A tap sets the stroke scale of the line
// settings; a button made without line settings says so in the log when it is created.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"

namespace taman {

class LineSettings;

class ChangeScaleOnClickController : public Component {
 public:
  Ref<LineSettings> lineSettings;
  float size = 1;

  static void Describe(TypeBuilder<ChangeScaleOnClickController>& t);
  void Awake() override;
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace taman
