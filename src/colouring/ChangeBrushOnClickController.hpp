// ChangeBrushOnClickController: a brush button. A tap makes its brush the current one of the
// line settings and remembers the choice under the settings' name.
#pragma once

#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/TypeRegistry.hpp"
#include "platform/canvas/Brush.hpp"

namespace taman {

class LineSettings;

class ChangeBrushOnClickController : public Component {
 public:
  Ref<LineSettings> lineSettings;
  BrushRef Brush;  // none: the round brush

  static void Describe(TypeBuilder<ChangeBrushOnClickController>& t);
  [[nodiscard]] bool ReceivesPointer() const override { return true; }
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace taman
